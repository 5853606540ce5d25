// Every program under a memory checker (valgrind's memcheck), writing to a terminal and to a pipe: no
// invalid access, no use of an undefined value, no leak. Memory a program keeps until its end by design
// (hashprobe's word list) is still reachable at the end and is not a leak.
#include <gtest/gtest.h>

#include <string>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "testsupport/missing_tool.hpp"

namespace {

class UnderMemcheck : public testing::TestWithParam<ProgramCase> {};

}  // namespace

TEST_P(UnderMemcheck, FindsNoInvalidAccessAndNoLeak) {
    const std::string valgrind = on_path("valgrind");
    if (valgrind.empty()) return missing_tool("valgrind is not on PATH");
    const std::string name = GetParam().name;
    for (const Stream output : {Stream::terminal, Stream::pipe}) {
        Launch launch;
        launch.program = valgrind;
        launch.arguments = {"-q",
                            "--error-exitcode=99",
                            "--leak-check=full",
                            "--show-leak-kinds=definite,indirect",
                            "--errors-for-leak-kinds=definite,indirect",
                            "--track-origins=yes",
                            preloadable_program(name)};  // memcheck must stand in for malloc
        // hashprobe builds, fills and shows its table first
        launch.input_bytes = std::string("12x") + GetParam().finishing_keys;
        launch.output = output;
        const Outcome outcome = run_program(launch, std::chrono::seconds(60));
        expect_normal_end(outcome, name + (output == Stream::terminal ? " to a terminal" : " to a pipe"));
    }
}

INSTANTIATE_TEST_SUITE_P(Programs, UnderMemcheck, testing::ValuesIn(suite_programs), NamedByProgram{});
