// With standard output a pipe, what comes out is, line by line, what the screen shows: also the line
// typed for Enter after Backspace took characters back.
#include <gtest/gtest.h>

#include <string>

#include "fault_processes.hpp"

namespace {

// hashprobe reads keys, not a line.
class PlainOutputOfEachLineProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, PlainOutputOfEachLineProgram, testing::ValuesIn(line_programs()), NamedByProgram{});

TEST_P(PlainOutputOfEachLineProgram, TheTypedLineComesOutAsEditedOnTheScreen) {
    const ProgramCase& program = GetParam();
    Launch launch;
    launch.program = built_program(program.name);
    launch.input_bytes = "abc\x7f\x7fxy\r";
    const Outcome outcome = run_program(launch);
    EXPECT_EQ(outcome.exit_status, 0) << program.name;
    ASSERT_GE(outcome.output.size(), 4u) << program.name;
    const std::string last_line = outcome.output.substr(outcome.output.rfind('\n', outcome.output.size() - 2) + 1);
    EXPECT_TRUE(last_line.ends_with("axy\n")) << program.name << ": " << last_line;
    EXPECT_EQ(last_line.find("abc"), std::string::npos) << program.name << ": " << last_line;
}
