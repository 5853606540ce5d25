// An edition for another processor run on this machine by qemu-user (the ARM editions, cmake/qemu.cmake):
// the fault suite's cases that need neither root nor a preloaded library, tried on its programs. Plain
// output and failure reports must be those of the native programs byte for byte (TEST_REFERENCE_DIR);
// a full device, a closed output and a vanished reader stop with their error number; Ctrl+C on a
// terminal ends with 255 and gives the terminal back; a stack used up under a small limit stops with
// 202 at the recursing function. TEST_PROGRAM_RUNNER names the emulator, TEST_PROBE_DIR the edition's
// console probe (faults/tools/console_probe.cpp) and TEST_ADDR2LINE the edition's addr2line.
#include <gtest/gtest.h>
#include <termios.h>

#include <chrono>
#include <initializer_list>
#include <string>

#include "e2e/edition_cases.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/process.hpp"
#include "testsupport/programs.hpp"
#include "testsupport/stack_report.hpp"
#include "testsupport/tmux_checks.hpp"

namespace {

constexpr std::chrono::seconds deadline{60};

// The edition's program `name`, from TEST_PROGRAM_DIR or `directory`, as the emulator runs it.
Launch emulated(const std::string& name, const std::string& directory = "") {
    Launch launch;
    launch.program = edition_setting("TEST_PROGRAM_RUNNER");
    launch.arguments = {program_path(name, directory)};
    return launch;
}

// The same program built for this machine.
Launch native(const std::string& name) {
    Launch launch;
    launch.program = edition_setting("TEST_REFERENCE_DIR") + "/" + name;
    return launch;
}

// The paths every program of the table goes through, one test a program.
class QemuEditionOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, QemuEditionOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(QemuEditionOfEachProgram, WritesToAPipeWhatTheNativeProgramWrites) {
    const ProgramCase& program = GetParam();
    for (const PlainInput& input : plain_inputs(program)) {
        const std::string label = std::string(program.name) + ", " + input.name;
        Launch edition = emulated(program.name);
        Launch reference = native(program.name);
        for (Launch* launch : {&edition, &reference}) {
            launch->input = input.stream;
            launch->input_bytes = input.keys;
        }
        const Outcome got = run_program(edition, deadline);
        const Outcome expected = run_program(reference, deadline);
        ASSERT_TRUE(got.finished) << label << ": " << describe(got);
        EXPECT_EQ(got.exit_status, 0) << label << ": " << describe(got);
        EXPECT_EQ(expected.exit_status, 0) << label << ": " << describe(expected);
        EXPECT_FALSE(expected.output.empty()) << label;
        EXPECT_EQ(got.output, expected.output) << label;
        EXPECT_EQ(got.error, "") << label;
    }
}

TEST_P(QemuEditionOfEachProgram, AFailedWriteStopsWithTheErrorNumberAndTheNativeReport) {
    const ProgramCase& program = GetParam();
    for (const FailedWrite& c : failed_writes) {
        const std::string label = std::string(program.name) + ", " + c.name;
        Launch edition = emulated(program.name);
        Launch reference = native(program.name);
        for (Launch* launch : {&edition, &reference}) {
            launch->input = Stream::null;
            launch->output = c.output;
        }
        const Outcome got = run_program(edition, deadline);
        const Outcome expected = run_program(reference, deadline);
        ASSERT_TRUE(got.finished) << label << ": " << describe(got);
        EXPECT_EQ(got.signal, 0) << label << ": " << describe(got);
        EXPECT_EQ(got.exit_status, c.status) << label << ": " << describe(got);
        EXPECT_EQ(got.error.rfind("Runtime error " + three_digits(c.status) + " at ", 0), 0u)
            << label << ": " << got.error;
        EXPECT_EQ(got.error, expected.error) << label;
    }
}

// Typed once the program has taken its keyboard mode (before that the terminal's own Ctrl+C would end
// the emulator): "^C" once, status 255, the terminal's settings as they were.
TEST_P(QemuEditionOfEachProgram, CtrlCOnTheTerminalEndsWith255AndGivesTheTerminalBack) {
    const ProgramCase& program = GetParam();
    const std::string label = program.name;
    Launch launch = emulated(program.name);
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    Running running = start_program(launch);
    const termios found = running.outcome.before;
    const bool taken = poll_until(deadline, [&] {
        termios now{};
        return tcgetattr(running.terminal, &now) == 0 && !same_settings(now, found);
    });
    EXPECT_TRUE(taken) << label << ": the program never took its keyboard mode";
    type_keys(running, "\x03");
    const Outcome outcome = finish_program(running, deadline);
    ASSERT_TRUE(outcome.finished) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
    EXPECT_EQ(outcome.exit_status, 255) << label << ": " << describe(outcome);
    EXPECT_EQ(occurrences({outcome.output}, "^C"), 1) << label;
    EXPECT_EQ(outcome.error, "") << label;
    EXPECT_TRUE(same_settings(outcome.before, outcome.after)) << label << ": terminal not restored";
}

// qemu-user gives the emulated program a stack of its own, of 8 MiB or the limit where that is larger,
// and keeps the program's own change of the limit from the real one: under a smaller limit the program
// would guard a stack of the limit's size inside a larger one. QEMU_STACK_SIZE makes the emulated stack
// the size the system gives a program under that limit.
TEST(QemuEdition, RunawayRecursionUnderASmallStackStopsWith202AtTheRecursingFunction) {
    const std::string probe_directory = edition_setting("TEST_PROBE_DIR");
    for (const char* kilobytes : {"256", "1024", "8192", "unlimited"}) {
        const std::string label = std::string("stack limit ") + kilobytes;
        const Launch probe = emulated("fault_probe", probe_directory);
        const std::string limited =
            std::string(kilobytes) == "unlimited" ? std::string() : "QEMU_STACK_SIZE=" + std::string(kilobytes) + "K ";
        Launch launch;
        launch.program = "/bin/sh";
        launch.arguments = {"-c", std::string("ulimit -s ") + kilobytes + "; " + limited + "exec '" + probe.program +
                                      "' '" + probe.arguments.front() + "' stack"};
        launch.input = Stream::terminal;
        launch.output = Stream::terminal;
        const Outcome outcome = run_program(launch, deadline);
        expect_stack_stop(outcome, probe.arguments.front(), edition_setting("TEST_ADDR2LINE"), label);
    }
}
