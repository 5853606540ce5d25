// stack_report.hpp: the check of a stack that ran out in the console probe's "stack" mode, which
// recurses through `descend` writing a line at each level: the stop's report names the instruction
// that found the stack used up, and that instruction is descend's; what was buffered came first; the
// terminal was given back. Shared by the fault suite and the editions built for other machines, which
// name the addr2line of their own machine.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "testsupport/process.hpp"

// The function the instruction at "program+0xOFFSET" belongs to, by the symbols of `program`, as
// `addr2line` (this machine's or a cross one) tells it.
inline std::string function_at(const std::string& addr2line, const std::string& program, const std::string& offset) {
    Launch launch;
    launch.program = addr2line;
    launch.arguments = {"-f", "-C", "-e", program, offset};
    launch.input = Stream::null;
    const std::string symbols = run_program(launch).output;
    return symbols.substr(0, symbols.find('\n'));
}

// Checks that the probe at `probe_path` ended with the 202 stop at its recursing function.
inline void expect_stack_stop(const Outcome& outcome, const std::string& probe_path, const std::string& addr2line,
                              const std::string& label) {
    EXPECT_TRUE(outcome.finished) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.exit_status, 202) << label << ": " << describe(outcome);
    std::smatch parts;
    ASSERT_TRUE(
        std::regex_match(outcome.error, parts, std::regex("Runtime error 202 at fault_probe\\+(0x[0-9a-f]+)\\.\n")))
        << label << ": " << outcome.error;
    EXPECT_NE(function_at(addr2line, probe_path, parts[1]).find("descend"), std::string::npos) << label;
    EXPECT_NE(outcome.output.find("глубже"), std::string::npos) << label << ": what was buffered is written first";
    EXPECT_TRUE(same_settings(outcome.before, outcome.after)) << label << ": terminal not restored";
}
