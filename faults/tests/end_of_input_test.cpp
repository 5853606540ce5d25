// The end of input: every program ends normally and at once, without spinning, when no key can come;
// keys piped in are acted on in order. A standard input that is not open at all is a failure.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "hashprobe/tests/expected_screens.hpp"

namespace {

class EndOfInputOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, EndOfInputOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(EndOfInputOfEachProgram, EveryProgramEndsAtOnceWithStatusZero) {
    struct Case {
        const char* name;
        Stream input;
        const char* bytes;
    };
    const Case cases[] = {
        {"< /dev/null", Stream::null, ""},
        {"a pipe ending inside an escape sequence", Stream::pipe, "\x1b["},
        {"a pipe ending after a lone Escape", Stream::pipe, "\x1b"},
        {"a pipe ending inside a UTF-8 character", Stream::pipe, "\xd0"},
    };
    const ProgramCase& program = GetParam();
    for (const Case& c : cases) {
        for (const Stream output : {Stream::pipe, Stream::terminal}) {
            Launch launch;
            launch.program = built_program(program.name);
            launch.input = c.input;
            launch.input_bytes = c.bytes;
            launch.output = output;
            const Outcome outcome = run_program(launch);
            const std::string label = std::string(program.name) + " " + c.name +
                                      (output == Stream::terminal ? " to a terminal" : " to a pipe");
            expect_normal_end(outcome, label);
            EXPECT_LT(outcome.seconds, 1.0) << label;
            EXPECT_LT(outcome.cpu_seconds, 0.1) << label;
            EXPECT_GT(outcome.output.size(), 50u) << label << ": the screen was not written";
        }
    }
}

TEST_P(EndOfInputOfEachProgram, AClosedStandardInputIsAFailedReadNotAnEnd) {
    // Nothing can be read at all: that is a failure like a closed output, not the end of the keys.
    const ProgramCase& program = GetParam();
    for (const Stream output : {Stream::pipe, Stream::terminal}) {
        Launch launch;
        launch.program = built_program(program.name);
        launch.input = Stream::closed;
        launch.output = output;
        const Outcome outcome = run_program(launch);
        const std::string label =
            std::string(program.name) + " <&-" + (output == Stream::terminal ? " to a terminal" : " to a pipe");
        expect_failure_stop(outcome, EBADF, label);
        EXPECT_GT(outcome.output.size(), 50u) << label << ": the screen was written first";
    }
}

TEST(EndOfInput, KeysPipedIntoHashprobeAreActedOnInOrder) {
    // Written to a pipe, each screen is its lines down to the one its cursor waits on.
    std::vector<std::string> expected;
    const auto add = [&](std::vector<std::string> lines, int cursor_line) {
        lines.resize(static_cast<std::size_t>(cursor_line - 1));
        expected.insert(expected.end(), lines.begin(), lines.end());
    };
    add(menu_screen, menu_cursor_line);  // the first pass
    add(menu_screen, menu_cursor_line);  // 2: the table, still empty
    add(empty_table_screen, empty_table_cursor_line);
    add(menu_screen, menu_cursor_line);  // 1: the probes
    add(probes_screen, probes_cursor_line);
    add(menu_screen, menu_cursor_line);  // 2: the table, filled
    add(filled_table_screen, filled_table_cursor_line);
    add(menu_screen, menu_cursor_line);  // x: the bare menu; the finishing key ends
    std::string text;
    for (const auto& line : expected) text += line + "\n";

    Launch launch;
    launch.program = built_program("hashprobe");
    launch.input_bytes = std::string("212x") + suite_program("hashprobe").finishing_keys;
    const Outcome outcome = run_program(launch);
    expect_normal_end(outcome, "hashprobe < " + launch.input_bytes);
    EXPECT_EQ(outcome.output, text);
}

TEST_P(EndOfInputOfEachProgram, AHungUpTerminalEndsTheProgramEvenWithSigHupBlocked) {
    // Blocked, the hang-up signal cannot end the program: it must see the dead terminal in its reads
    // and writes, and end without spinning on them.
    const ProgramCase& program = GetParam();
    Launch launch;
    launch.program = built_program(program.name);
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    launch.hangup_blocked = true;
    Running running = start_program(launch);
    ASSERT_TRUE(wait_for_output(running, "\x1b[2J", std::chrono::seconds(10))) << program.name;
    const auto hung_up = std::chrono::steady_clock::now();
    hang_up(running);
    const Outcome outcome = finish_program(running, std::chrono::seconds(3));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - hung_up).count();
    EXPECT_TRUE(outcome.finished) << program.name << ": " << describe(outcome);
    EXPECT_LT(seconds, 1.0) << program.name;
    EXPECT_LT(outcome.cpu_seconds, 0.1) << program.name;
    // The end of input, or the line end after it failing to reach the terminal.
    if (outcome.exit_status == 0) {
        EXPECT_EQ(outcome.error, "") << program.name;
    } else {
        expect_failure_stop(outcome, EIO, program.name);
    }
}
