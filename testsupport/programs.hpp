// programs.hpp: the suite's programs as the tests see them, one row each.
//
// The rows are the table of programs in cmake/programs.cmake, which the build writes into
// suite_programs.inc: a program added there is run by every test that loops over suite_programs.
// suite_program(name) finds one row and throws std::out_of_range for a name that is not in it;
// line_programs() gives the rows of the programs that wait for a line.
#pragma once

#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

struct ProgramCase {
    const char* name;
    const char* finishing_keys;  // the bytes that take it through to its normal end: "\r", or hashprobe's "3"
    bool reads_line;             // waits for a line ended by Enter, rather than reading single keys
};

inline constexpr ProgramCase suite_programs[] = {
#include "suite_programs.inc"
};

inline const ProgramCase& suite_program(std::string_view name) {
    for (const ProgramCase& program : suite_programs)
        if (name == program.name) return program;
    throw std::out_of_range("no program " + std::string(name) + " in the table of programs");
}

inline std::vector<ProgramCase> line_programs() {
    std::vector<ProgramCase> programs;
    for (const ProgramCase& program : suite_programs)
        if (program.reads_line) programs.push_back(program);
    return programs;
}

// GoogleTest names a row by its program in a parameterised test's description.
// NOLINTNEXTLINE(readability-identifier-naming): the name GoogleTest looks for.
inline void PrintTo(const ProgramCase& program, std::ostream* out) { *out << program.name; }

// GoogleTest's name for a parameterised test's row, INSTANTIATE_TEST_SUITE_P's last argument: the
// program's name, so that a failure names its program.
struct NamedByProgram {
    template <typename ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return info.param.name;
    }
};
