// The Windows edition, run under wine (cmake/windows.cmake): the paths the fault suite tries on the
// POSIX programs with tools of POSIX alone (a recorder of terminal settings, preloaded libraries), tried
// here through what a user sees: the screen in tmux at 80x25, the output, standard error and the exit
// status. Output to a file and the failure reports must be those of the native program, byte for byte
// (TEST_REFERENCE_DIR names where it is built).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "e2e/edition_cases.hpp"
#include "e2e/line_program_runs.hpp"
#include "hashprobe/tests/expected_screens.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/process.hpp"
#include "testsupport/programs.hpp"
#include "testsupport/scratch.hpp"
#include "testsupport/tmux_checks.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;

// The screen each program waits on, once it has started: a line program's from the table of their
// runs, hashprobe's menu.
const Lines& waiting_screen(const ProgramCase& program) {
    if (const LineProgramRun* run = line_program_run(program.name)) return *run->screen;
    if (std::string_view(program.name) == "hashprobe") return menu_screen;
    throw std::out_of_range(std::string("no waiting screen for ") + program.name);
}

// The native program, from TEST_REFERENCE_DIR.
std::string reference_path(const std::string& program) { return edition_setting("TEST_REFERENCE_DIR") + "/" + program; }

// The console probe of the fault suite (faults/tools/console_probe.cpp) in `mode`: this edition's, from
// TEST_PROBE_DIR, or the native one.
std::string probe_command(const std::string& mode, bool native = false) {
    if (native) return "exec '" + reference_path("fault_probe") + "' " + mode;
    return "exec " + program_command("fault_probe", edition_setting("TEST_PROBE_DIR")) + " " + mode;
}

// Runs `command` through sh with the standard streams of `launch`.
Outcome run_shell(const std::string& command, Launch launch) {
    launch.program = "sh";
    launch.arguments = {"-c", command};
    return run_program(launch, std::chrono::seconds(60));
}

std::string read_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The paths every program of the table goes through, one test a program.
class WindowsEditionOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, WindowsEditionOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(WindowsEditionOfEachProgram, WritesToAFileWhatTheNativeProgramWrites) {
    const ProgramCase& program = GetParam();
    for (const PlainInput& input : plain_inputs(program)) {
        const std::string label = std::string(program.name) + ", " + input.name;
        const ScratchFolder folder("screens-windows");
        const std::string file = folder.path + "/output";
        Launch launch;
        launch.input = input.stream;
        launch.input_bytes = input.keys;
        const Outcome windows = run_shell(program_command(program.name) + " > '" + file + "'", launch);
        const std::string written = read_file(file);
        const Outcome native = run_shell("'" + reference_path(program.name) + "' > '" + file + "'", launch);
        const std::string expected = read_file(file);
        ASSERT_TRUE(windows.finished) << label << ": " << describe(windows);
        EXPECT_EQ(windows.exit_status, 0) << label << ": " << describe(windows);
        EXPECT_EQ(native.exit_status, 0) << label << ": " << describe(native);
        EXPECT_FALSE(expected.empty()) << label;
        EXPECT_EQ(written, expected) << label;
        EXPECT_EQ(windows.error, "") << label;
    }
}

TEST_P(WindowsEditionOfEachProgram, AFailedWriteStopsWithTheCLibrarysErrorNumberAndTheNativeReport) {
    const ProgramCase& program = GetParam();
    for (const FailedWrite& c : failed_writes) {
        const std::string label = std::string(program.name) + ", " + c.name;
        Launch launch;
        launch.input = Stream::null;
        launch.output = c.output;
        const Outcome windows = run_shell("exec " + program_command(program.name), launch);
        const Outcome native = run_shell("exec '" + reference_path(program.name) + "'", launch);
        ASSERT_TRUE(windows.finished) << label << ": " << describe(windows);
        EXPECT_EQ(windows.exit_status, c.status) << label << ": " << describe(windows);
        EXPECT_EQ(windows.error.rfind("Runtime error " + three_digits(c.status) + " at ", 0), 0u)
            << label << ": " << windows.error;
        EXPECT_EQ(windows.error, native.error) << label;
    }
}

TEST_P(WindowsEditionOfEachProgram, CtrlCWhileWaitingWritesCaretCOnceAndEndsWith255) {
    const ProgramCase& program = GetParam();
    TmuxSession session = start_tmux("exec " + program_command(program.name));
    SessionGuard guard{session};
    const Lines& screen = waiting_screen(program);
    EXPECT_EQ(wait_for_screen(session, screen), padded(screen)) << program.name;
    std::string typed;
    if (program.reads_line) {
        typed = "ab";
        send_keys(session, typed, true);
        EXPECT_TRUE(wait_for_text(session, typed)) << program.name;
    }
    send_keys(session, "C-c");
    EXPECT_EQ(wait_for_exit(session), 255) << program.name;
    expect_ctrl_c_line(session, typed, program.name);
}

// A typed line that wrapped at column 80 is taken back across the wrap, whole by Escape and one
// character at a time by Backspace, and typing goes on where the line began.
TEST(WindowsEdition, EscapeAndBackspaceTakeBackAWrappedLine) {
    TmuxSession session = start_tmux(program_command("heapsort"));
    SessionGuard guard{session};
    const Lines& screen = heapsort_screen;
    const std::pair<int, int> cursor{1, 12};  // where heapsort waits for its line
    const ShownScreen start = wait_for_screen_and_cursor(session, screen, cursor);
    ASSERT_EQ(start.screen, padded(screen));
    ASSERT_EQ(start.cursor, cursor);
    const auto line = static_cast<std::size_t>(cursor.second - 1);  // of the cursor, from 0
    send_keys(session, std::string(90, 'x'), true);
    Lines typed = screen;
    typed.resize(line + 2);
    typed[line] = std::string(80, 'x');
    typed[line + 1] = std::string(10, 'x');
    ShownScreen shown = wait_for_screen_and_cursor(session, typed, {11, cursor.second + 1});
    EXPECT_EQ(shown.screen, padded(typed));
    EXPECT_EQ(shown.cursor, std::make_pair(11, cursor.second + 1));
    send_keys(session, "Escape");
    shown = wait_for_screen_and_cursor(session, screen, cursor);
    EXPECT_EQ(shown.screen, padded(screen)) << "after Escape";
    EXPECT_EQ(shown.cursor, cursor) << "after Escape";

    send_keys(session, std::string(82, 'y'), true);
    typed[line] = std::string(80, 'y');
    typed[line + 1] = std::string(2, 'y');
    EXPECT_EQ(wait_for_screen(session, typed), padded(typed));
    for (int i = 0; i < 82; ++i) send_keys(session, "BSpace");
    send_keys(session, "ok", true);
    Lines ok = screen;
    ok.resize(line + 1);
    ok[line] += "ok";
    shown = wait_for_screen_and_cursor(session, ok, {3, cursor.second});
    EXPECT_EQ(shown.screen, padded(ok)) << "after Backspace";
    EXPECT_EQ(shown.cursor, std::make_pair(3, cursor.second)) << "after Backspace";
    send_keys(session, "Enter");
    EXPECT_EQ(wait_for_exit(session), 0);
}

TEST(WindowsEdition, RunningOutOfStackIsTheStackReport) {
    Launch launch;
    launch.input = Stream::null;
    const Outcome windows = run_shell(probe_command("stack"), launch);
    const Outcome native = run_shell(probe_command("stack", true), launch);
    ASSERT_TRUE(windows.finished) << describe(windows);
    EXPECT_EQ(windows.exit_status, 202) << describe(windows);
    EXPECT_EQ(native.exit_status, 202) << describe(native);
    EXPECT_EQ(windows.output, native.output);
    const std::string report = "Runtime error 202 at fault_probe.exe+0x";
    ASSERT_EQ(windows.error.rfind(report, 0), 0u) << windows.error;
    const std::string offset = windows.error.substr(report.size());
    EXPECT_GT(offset.find_first_not_of("0123456789abcdef"), 0u) << windows.error;
    EXPECT_EQ(offset.substr(offset.find_first_not_of("0123456789abcdef")), ".\n") << windows.error;
}

// The same probe shows the same screen on the console under wine as the native one in tmux: every
// byte's glyph, the pictographs of the control range included; and then the code of every key below.
TEST(WindowsEdition, ShowsEveryGlyphAndReadsEveryKeyAsTheNativeProbe) {
    // Home and End are left out: wine's console takes no key from the forms tmux sends for them.
    const char* const keys[] = {"Escape", "Enter", "BSpace", "Tab", "BTab", "Up",  "Down", "Left", "Right", "PPage",
                                "NPage",  "IC",    "DC",     "F1",  "F2",   "F3",  "F4",   "F5",   "F6",    "F7",
                                "F8",     "F9",    "F10",    "F11", "F12",  "M-n", "M-m",  "M-,",  "M-q",   "M-1",
                                "C-a",    "C-j",   "a",      "Z",   "7",    "Ж",   "ё",    "№",    "Space"};
    TmuxSession native = start_tmux(probe_command("bytes", true));
    SessionGuard native_guard{native};
    ASSERT_EQ(wait_for_exit(native), 0);
    const Lines glyphs = capture_screen(native);
    TmuxSession windows = start_tmux(probe_command("bytes"));
    SessionGuard windows_guard{windows};
    EXPECT_EQ(wait_for_screen(windows, glyphs), padded(glyphs));
    EXPECT_EQ(wait_for_exit(windows), 0);

    // A key typed before a probe has taken its keyboard mode is echoed by the terminal itself (Escape
    // as "^["): each waits until its terminal's settings are no longer those of a fresh pane.
    TmuxSession fresh = start_tmux("exec sleep 100000");
    SessionGuard fresh_guard{fresh};
    const std::string found_settings = terminal_settings(fresh);
    TmuxSession native_keys = start_tmux(probe_command("keys", true));
    SessionGuard native_keys_guard{native_keys};
    TmuxSession windows_keys = start_tmux(probe_command("keys"));
    SessionGuard windows_keys_guard{windows_keys};
    for (const TmuxSession* probe : {&native_keys, &windows_keys})
        ASSERT_TRUE(poll_until(std::chrono::seconds(60), [&] { return terminal_settings(*probe) != found_settings; }))
            << "a probe never took its keyboard mode";
    for (const char* key : keys) {
        // One key at a time, and each shown before the next: Escape must not run into the key after it.
        const Lines before = capture_all(native_keys);
        send_keys(native_keys, key);
        EXPECT_TRUE(poll_until(std::chrono::seconds(20), [&] { return capture_all(native_keys) != before; }))
            << "the native probe showed nothing for " << key;
        const Lines codes = capture_screen(native_keys);
        send_keys(windows_keys, key);
        EXPECT_EQ(wait_for_screen(windows_keys, codes), padded(codes)) << "after " << key;
    }
    send_keys(windows_keys, "C-c");
    EXPECT_EQ(wait_for_exit(windows_keys), 255);
}

// Ctrl+Break as a key record (VK_CANCEL with Ctrl held), which wine's console passes as a key instead of
// raising its control event, ends the program as the event does: a tool run first in the same console
// writes the record into its input (WriteConsoleInputW), and the program reads it at its first wait.
TEST(WindowsEdition, CtrlBreakAsAKeyRecordEndsWith255) {
    const char* runner = std::getenv("TEST_PROGRAM_RUNNER");
    if (runner == nullptr || *runner == 0) GTEST_SKIP() << "console key records are Windows's: run under wine";
    const char* probes = std::getenv("TEST_PROBE_DIR");
    ASSERT_TRUE(probes != nullptr && *probes != 0) << "TEST_PROBE_DIR names no folder of the key record's tool";
    std::string tool = std::string("Z:") + probes + "/write_break_key.exe";  // wine's Z: is the machine's root
    for (char& c : tool)
        if (c == '/') c = '\\';
    const std::string directory = program_path("heapsort").substr(0, program_path("heapsort").rfind('/'));
    // The pane is held until its last bytes, the ^C, are drawn: tmux would close it at the exit. No
    // control event is raised, so the shell that holds it is not ended with the program.
    TmuxSession session = start_tmux(
        held_until_released("cd '" + directory + "' && " + runner + " cmd /c '" + tool + " && heapsort.exe'"));
    SessionGuard guard{session};
    Lines stopped = heapsort_screen;
    stopped.push_back("^C");
    EXPECT_EQ(wait_for_screen(session, stopped), padded(stopped));
    release_pane(session);
    EXPECT_EQ(wait_for_exit(session), 255);
}

// The console's code page, which the program changes to 866 while it runs, is the one it found once it
// has ended, normally or by the failure stop: cmd sets one, runs the program and shows the code page
// (chcp shows the input's).
TEST(WindowsEdition, TheCodePageFoundIsPutBackOnTheWayOut) {
    const char* runner = std::getenv("TEST_PROGRAM_RUNNER");
    if (runner == nullptr || *runner == 0) GTEST_SKIP() << "cmd and its code pages are Windows's: run under wine";
    struct Case {
        const char* name;
        std::string program;  // as cmd runs it, from the programs' folder
        const char* keys;     // by tmux's names, "" for none
    };
    const Case cases[] = {
        {"a normal end", "heapsort.exe", "Enter"},
        {"the failure stop", "heapsort.exe > Z:\\dev\\full", ""},  // wine's Z: is the root of the machine
    };
    for (const Case& c : cases) {
        const std::string batch = "chcp 850 > NUL & " + c.program + " & chcp";
        const std::string directory = program_path("heapsort").substr(0, program_path("heapsort").rfind('/'));
        TmuxSession session = start_tmux("cd '" + directory + "' && exec " + runner + " cmd /c '" + batch + "'");
        SessionGuard guard{session};
        if (*c.keys != 0) {
            EXPECT_EQ(wait_for_screen(session, heapsort_screen), padded(heapsort_screen)) << c.name;
            send_keys(session, c.keys);
        }
        EXPECT_TRUE(wait_for_text(session, "Active code page: 850")) << c.name;
        EXPECT_EQ(wait_for_exit(session), 0) << c.name;
    }
}

// Ctrl+C while the program writes without pause: the control thread only notes it, and the next output
// statement does the stop. (Under wine a second "^C" may show where the screen stood when the key was
// typed, drawn into the terminal beside the console's screen: only the program's own, its last line, is
// looked at here.)
TEST(WindowsEdition, CtrlCWhileOutputIsWrittenStopsAtTheNextStatementWith255) {
    TmuxSession session = start_tmux(probe_command("flood"));
    SessionGuard guard{session};
    ASSERT_TRUE(wait_for_text(session, "строка"));
    send_keys(session, "C-c");
    EXPECT_EQ(wait_for_exit(session), 255);
    const auto [column, line] = cursor_position(session);
    EXPECT_EQ(column, 1) << "a line end follows ^C";
    ASSERT_GE(line, 2);
    const std::string ended = capture_screen(session)[static_cast<std::size_t>(line - 2)];
    EXPECT_TRUE(ended.starts_with("строка") && ended.ends_with("^C")) << ended;
}

// Running out of stack with standard error the console: the report reaches the console whatever stack
// the fault's handler is left with (under wine about 10 KB, too little for the console's write), after
// what was held for the screen.
TEST(WindowsEdition, RunningOutOfStackIsTheStackReportOnTheConsoleToo) {
    TmuxSession session =
        start_tmux(held_until_released(program_command("fault_probe", edition_setting("TEST_PROBE_DIR")) + " stack"));
    SessionGuard guard{session};
    const std::string report = "Runtime error 202 at fault_probe.exe+0x";
    EXPECT_TRUE(wait_for_text(session, report)) << testing::PrintToString(capture_screen(session));
    release_pane(session);
    EXPECT_EQ(wait_for_exit(session), 202);
    const std::vector<std::string> screen = capture_screen(session);
    ASSERT_FALSE(screen.empty());
    const std::string& line = screen[0];
    EXPECT_TRUE(line.starts_with("глубже" + report) && line.ends_with(".")) << line;
}

// A paste at a line program's prompt, under cmd: the program takes its first line and ends, and what
// follows it in the paste is dropped with the keys the program did not read, as on a terminal; none of
// it is left in the console's input for cmd to run once the program has ended.
TEST(WindowsEdition, WhatAPasteHoldsPastTheLineIsNotRunByTheShellAfterTheEnd) {
    const char* runner = std::getenv("TEST_PROGRAM_RUNNER");
    if (runner == nullptr || *runner == 0) GTEST_SKIP() << "cmd is Windows's: run under wine";
    const std::string directory = program_path("heapsort").substr(0, program_path("heapsort").rfind('/'));
    // A prompt of the test's own ($G is ">"): cmd's own, "Z:" and the whole folder, wraps in a deep
    // folder and is then found on no line.
    const std::string prompt = "PASTE_TEST>";
    TmuxSession session = start_tmux("cd '" + directory + "' && exec " + runner + " cmd /k 'prompt PASTE_TEST$G'");
    SessionGuard guard{session};
    const auto prompts = [&] { return occurrences(capture_all(session), prompt); };
    ASSERT_TRUE(poll_until(std::chrono::seconds(60), [&] { return prompts() == 1; })) << "cmd showed no prompt";
    send_keys(session, "heapsort.exe", true);
    send_keys(session, "Enter");
    EXPECT_EQ(wait_for_screen(session, heapsort_screen), padded(heapsort_screen));
    const int prompts_before = prompts();  // heapsort's screen is cleared before it is written
    send_keys(session, "строка\recho LEAK_ONE\r", true);
    ASSERT_TRUE(poll_until(std::chrono::seconds(20), [&] { return prompts() > prompts_before; }))
        << "heapsort never ended";
    // A command of the test's own, typed once cmd is back: whatever the paste left would run before it.
    send_keys(session, "echo END_MARK", true);
    send_keys(session, "Enter");
    const auto shown_alone = [&](const std::string& text) {
        for (const std::string& line : capture_all(session))
            if (line == text) return true;
        return false;
    };
    EXPECT_TRUE(poll_until(std::chrono::seconds(20), [&] { return shown_alone("END_MARK"); }))
        << testing::PrintToString(capture_all(session));
    EXPECT_EQ(occurrences(capture_all(session), "LEAK_ONE"), 0) << testing::PrintToString(capture_all(session));
    EXPECT_EQ(occurrences(capture_all(session), "строка"), 1) << testing::PrintToString(capture_all(session));
}
