// Every way a program can leave a real terminal, in tmux: its normal end, Ctrl+C, signals from outside,
// the terminal going away, Ctrl+Z and fg, resizes. The terminal's settings (`stty -g`) are compared
// before and after each. Job control from the shell is job_control_test.cpp's, terminals of other
// sessions foreign_terminal_test.cpp's.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "fault_processes.hpp"
#include "process_watch.hpp"
#include "recorded.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/screens.hpp"
#include "testsupport/tmux_checks.hpp"
#include "testsupport/tmux_session.hpp"
#include "testsupport/utf8.hpp"

namespace {

using namespace std::chrono_literals;

// What a window of `width` x `height` shows of `screen` from line `top` and column `left` (both from 1),
// each line's trailing blanks removed.
std::vector<std::string> window_part(const std::vector<std::string>& screen, int top, int left, int width, int height) {
    std::vector<std::string> part;
    for (int i = 0; i < height; ++i) {
        const int row = top - 1 + i;
        const std::string& full = screen[static_cast<std::size_t>(row)];
        std::string cut;
        int column = 1;
        for (std::size_t at = 0; at < full.size() && column < left + width; ++column) {
            const std::size_t length = next_utf8(full, at).length;
            if (column >= left) cut += full.substr(at, length);
            at += length;
        }
        while (!cut.empty() && cut.back() == ' ') cut.pop_back();
        part.push_back(cut);
    }
    return part;
}

// True once the file at `path` holds `text`, within the deadline.
bool wait_for_file_text(const std::string& path, const std::string& text, std::chrono::milliseconds deadline) {
    return poll_until(deadline, [&] { return read_whole_file(path).find(text) != std::string::npos; });
}

// One thing done to a waiting program: a signal sent to it, or keys typed (by tmux's names).
struct Action {
    int signal_number = 0;
    std::string keys;
};

void perform(const Recorded& recorded, const Action& action, pid_t target) {
    if (action.signal_number != 0)
        signal_program(target, action.signal_number);
    else
        send_keys(recorded.session, action.keys);
}

// The paths every program of the table goes through, one test a program.
class TerminalPathsOfEachProgram : public testing::TestWithParam<ProgramCase> {};

// The signals past the three every program is tried with, on one program of each kind: one that reads
// keys and one that reads a line.
class EverySignalThatEndsAProgram : public testing::TestWithParam<ProgramCase> {};

// Resizes of a terminal that blanks its window at every change of size, on one program of each kind.
class ResizesOfABlankingTerminal : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, TerminalPathsOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});
INSTANTIATE_TEST_SUITE_P(KeysAndLine, EverySignalThatEndsAProgram,
                         testing::Values(suite_program("heapsort"), suite_program("hashprobe")), NamedByProgram{});
INSTANTIATE_TEST_SUITE_P(KeysAndLine, ResizesOfABlankingTerminal,
                         testing::Values(suite_program("heapsort"), suite_program("hashprobe")), NamedByProgram{});

TEST_P(TerminalPathsOfEachProgram, NormalEndGivesTheTerminalBack) {
    const ProgramCase& program = GetParam();
    const Recorded recorded = start_recorded(program.name);
    send_keys(recorded.session, program.finishing_keys, true);
    expect_end(recorded, "exit 0", program.name);
}

TEST_P(TerminalPathsOfEachProgram, CtrlCWhileWaitingWritesCaretCOnceAndEndsWith255) {
    const ProgramCase& program = GetParam();
    const Recorded recorded = start_recorded(program.name);
    copy_output(recorded.session, recorded.directory + "/written");  // nothing unread is dropped at the end
    std::string typed;
    if (program.reads_line) {
        typed = "ab";
        send_keys(recorded.session, typed, true);
        EXPECT_TRUE(wait_for_text(recorded.session, typed, 10s)) << program.name;
    }
    send_keys(recorded.session, "C-c");
    expect_end(recorded, "exit 255", program.name);
    expect_ctrl_c_line(recorded.session, typed, program.name);
}

TEST(TerminalPaths, CtrlCWhileOutputIsWrittenWritesCaretCOnceAndEndsWith255) {
    const Recorded recorded = start_recorded("fault_probe", "flood");
    // tmux may drop what it has not read yet when the program ends, unless its output is copied out; the
    // copy also shows the very bytes that followed Ctrl+C.
    const std::string written = recorded.directory + "/written";
    copy_output(recorded.session, written);
    ASSERT_TRUE(wait_for_text(recorded.session, "строка", 10s));
    send_keys(recorded.session, "C-c");
    expect_end(recorded, "exit 255", "flood");
    expect_ctrl_c_line(recorded.session, "", "flood");
    // The copy is written by a command of tmux's, which may still be on its way once the screen shows it.
    EXPECT_TRUE(wait_for_file_text(written, "^C\r\n", 10s));
    const std::string bytes = read_whole_file(written);
    EXPECT_EQ(bytes.find("^C"), bytes.rfind("^C"));
    EXPECT_TRUE(bytes.ends_with("^C\r\n")) << bytes.substr(bytes.size() > 40 ? bytes.size() - 40 : 0);
}

TEST_P(TerminalPathsOfEachProgram, TerminatingSignalsRestoreTheModeAndEndByTheSignal) {
    const ProgramCase& program = GetParam();
    for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
        const Recorded recorded = start_recorded(program.name);
        const std::vector<std::string> screen = capture_screen(recorded.session);
        signal_program(recorded.pid, signal_number);
        const std::string label = std::string(program.name) + " signal " + std::to_string(signal_number);
        expect_end(recorded, "signal " + std::to_string(signal_number), label);
        EXPECT_EQ(capture_screen(recorded.session), screen) << label << ": nothing more is written";
    }
}

TEST_P(TerminalPathsOfEachProgram, TheTerminalGoingAwayEndsTheProgramAtOnce) {
    const ProgramCase& program = GetParam();
    Recorded recorded = start_recorded(program.name);
    ASSERT_GT(recorded.pid, 0) << program.name;
    stop_tmux(recorded.session);
    EXPECT_TRUE(gone_within(recorded.pid, 1000ms)) << program.name << " is " << process_state(recorded.pid);
    if (!gone_within(recorded.pid, 0ms)) kill(recorded.pid, SIGKILL);
}

TEST_P(TerminalPathsOfEachProgram, CtrlZAndFgFiveTimesKeepModesScreenAndKeys) {
    const ProgramCase& program = GetParam();
    const Recorded recorded = start_recorded(program.name, "", true);
    const std::vector<std::string> screen = capture_screen(recorded.session);
    const auto cursor = cursor_position(recorded.session);
    const std::string program_mode = terminal_settings(recorded.session);
    ASSERT_NE(program_mode, recorded.before) << program.name;
    // Ctrl+Z as its byte, and as kitty's CSI u and xterm's modifyOtherKeys send it, which the
    // terminal passes to the program for it to stop itself.
    const char* const forms[] = {"", "\x1b[122;5u", "\x1b[27;5;122~", "", "\x1b[122;5:1u"};
    for (int round = 1; round <= 5; ++round) {
        const std::string label = std::string(program.name) + " round " + std::to_string(round);
        const std::string form = forms[round - 1];
        send_keys(recorded.session, form.empty() ? "C-z" : form, !form.empty());
        ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s)) << label;
        EXPECT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << label;
        EXPECT_EQ(terminal_settings(recorded.session), recorded.before) << label << ": normal mode while stopped";
        send_keys(recorded.session, "clear; fg", true);
        send_keys(recorded.session, "Enter");
        expect_screen_and_cursor(recorded.session, screen, cursor, label);
        EXPECT_EQ(terminal_settings(recorded.session), program_mode) << label << ": " << what_it_does(recorded.pid);
    }
    if (program.reads_line) {
        send_keys(recorded.session, "ok", true);
        EXPECT_TRUE(wait_for_text(recorded.session, "ok", 10s)) << program.name;
        send_keys(recorded.session, "Enter");
    } else {
        send_keys(recorded.session, "2", true);
        EXPECT_TRUE(wait_for_text(recorded.session, "Просмотр хэш-таблицы.", 10s)) << program.name;
        send_keys(recorded.session, program.finishing_keys, true);
    }
    expect_end(recorded, "exit 0", program.name);
}

TEST_P(TerminalPathsOfEachProgram, ResizesWhileWaitingChangeNothing) {
    const ProgramCase& program = GetParam();
    const Recorded recorded = start_recorded(program.name);
    const std::vector<std::string> screen = capture_screen(recorded.session);
    const auto cursor = cursor_position(recorded.session);
    const std::string written = recorded.directory + "/written";
    copy_output(recorded.session, written);
    for (int round = 0; round < 3; ++round) {
        resize_pane(recorded.session, 79, 24);
        resize_pane(recorded.session, 132, 43);
        resize_pane(recorded.session, 80, 25);
    }
    expect_screen_and_cursor(recorded.session, screen, cursor, program.name);
    send_keys(recorded.session, program.reads_line ? "x" : "2", true);
    EXPECT_TRUE(wait_for_text(recorded.session, program.reads_line ? "x" : "Просмотр", 10s)) << program.name;
    copy_output(recorded.session, "");
    // What the program wrote since the resizes began: the screen put back after them (a terminal may
    // blank, cut or reflow what it shows on any change of size), last of all whole, with the cursor
    // where it was, then the echo of that one key.
    const std::string output = read_whole_file(written);
    const std::string back = "\x1b[" + std::to_string(cursor.second) + ";" + std::to_string(cursor.first) + "Hx";
    if (program.reads_line) {
        EXPECT_TRUE(output.starts_with("\x1b[H\x1b[2J") && output.ends_with(back)) << program.name << ": " << output;
    }
    send_keys(recorded.session, program.finishing_keys, true);
    expect_end(recorded, "exit 0", program.name);
}

TEST_P(ResizesOfABlankingTerminal, TheScreenComesBackWhateverTheSizes) {
    // Each case blanks the window after its changes, before the program's answer is shown: only what
    // the program writes afterwards puts the screen back. A shrink that loses nothing, a grow, and a
    // shrink and grow back that leave the size as it was are no less a change.
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> sizes;
    };
    const Case cases[] = {
        {"shrunk, the screen still fitting", {{59, 14}}},
        {"grown", {{132, 43}}},
        {"shrunk and grown back at once", {{60, 15}, {80, 25}}},
    };
    const ProgramCase& program = GetParam();
    for (const Case& c : cases) {
        const std::string label = std::string(program.name) + ", " + c.name;
        const Recorded recorded = start_recorded(program.name);
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto [column, line] = cursor_position(recorded.session);
        resize_pane_blanking(recorded.session, c.sizes);
        const auto [width, height] = c.sizes.back();
        // The window shows the lines that end with the cursor's, none of them wider than the window.
        const int top = line > height ? line - height + 1 : 1;
        const std::vector<std::string> part = window_part(padded(screen, height), top, 1, width, height);
        ASSERT_LE(column, width) << label;
        for (const std::string& row : screen) ASSERT_LE(static_cast<int>(characters_of(row).size()), width) << label;
        expect_screen_and_cursor(recorded.session, padded(part, height), std::make_pair(column, line - top + 1), label);
        send_keys(recorded.session, program.finishing_keys, true);
        expect_end(recorded, "exit 0", label);
    }
}

TEST_P(EverySignalThatEndsAProgram, RestoresTheModeAndEndsByIt) {
    const char* program = GetParam().name;
    const std::vector<int> signals = {SIGALRM, SIGUSR1, SIGUSR2, SIGABRT, SIGXCPU,  SIGVTALRM,    SIGPROF,
                                      SIGIO,   SIGPWR,  SIGSYS,  SIGTRAP, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    for (const int signal_number : signals) {
        const Recorded recorded = start_recorded(program);
        signal_program(recorded.pid, signal_number);
        const std::string label = std::string(program) + " signal " + std::to_string(signal_number);
        expect_end(recorded, "signal " + std::to_string(signal_number), label);
    }
}

TEST(TerminalPaths, WhatTheParentLeftIgnoredStaysIgnoredAndTheKeysSignalsWorkWhateverWasInherited) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
        bool job_control;
        std::vector<Action> actions;
        const char* status;
    };
    const Action enter{0, "Enter"};
    const Case cases[] = {
        {"nohup: SIGHUP ignored", {"--ignore", std::to_string(SIGHUP)}, false, {{SIGHUP, ""}, enter}, "exit 0"},
        {"trap '' TERM", {"--ignore", std::to_string(SIGTERM)}, false, {{SIGTERM, ""}, enter}, "exit 0"},
        {"trap '' INT", {"--ignore", std::to_string(SIGINT)}, false, {{0, "C-c"}, enter}, "exit 0"},
        // Were the stop not ignored, the program would stop and the launcher wait for it for ever.
        {"trap '' TSTP", {"--ignore", std::to_string(SIGTSTP)}, true, {{0, "C-z"}, enter}, "exit 0"},
        {"stty -isig", {"--stty", "-isig"}, false, {{0, "C-c"}}, "exit 255"},
        {"stty raw", {"--stty", "raw"}, false, {{0, "C-c"}}, "exit 255"},
        {"stty intr undef", {"--stty", "intr undef"}, false, {{0, "C-c"}}, "exit 255"},
        {"stty -isig, Ctrl+\\", {"--stty", "-isig"}, false, {{0, "C-\\"}}, "signal 3"},
        {"SIGINT blocked", {"--block", std::to_string(SIGINT)}, false, {{0, "C-c"}}, "exit 255"},
        // No descriptor to spare: Ctrl+C is still acted on at once, not at the next key.
        {"three descriptors", {"--descriptors", "3"}, false, {{0, "C-c"}}, "exit 255"},
        // Carriage return ignored on input would keep Enter from ending the line.
        {"stty igncr", {"--stty", "igncr"}, false, {enter}, "exit 0"},
        {"stty inlcr icrnl", {"--stty", "inlcr icrnl"}, false, {enter}, "exit 0"},
    };
    for (const Case& c : cases) {
        const Recorded recorded = start_recorded(Start{"heapsort", "", c.job_control, c.options, ""});
        for (const Action& action : c.actions) perform(recorded, action, recorded.pid);
        expect_end(recorded, c.status, c.name);
    }
}

TEST(TerminalPaths, TypedBytesArriveAsTheyWereSent) {
    // Bit stripping would break every Cyrillic letter, case mapping change the Latin ones.
    const Recorded recorded = start_recorded(Start{"heapsort", "", false, {"--stty", "istrip iuclc"}, ""});
    send_keys(recorded.session, "ЖжAb", true);
    EXPECT_TRUE(wait_for_text(recorded.session, "ЖжAb", 10s));
    send_keys(recorded.session, "Enter");
    expect_end(recorded, "exit 0", "istrip iuclc");
}

TEST(TerminalPaths, EscapeAndBackspaceTakeBackAWrappedLine) {
    const Recorded recorded = start_recorded("heapsort");
    const std::vector<std::string> screen = capture_screen(recorded.session);
    const auto cursor = cursor_position(recorded.session);
    send_keys(recorded.session, std::string(90, 'x'), true);
    ASSERT_TRUE(
        wait_for_text(recorded.session, std::string(static_cast<std::size_t>(80 - cursor.first + 1), 'x'), 10s));
    send_keys(recorded.session, "Escape");
    expect_screen_and_cursor(recorded.session, screen, cursor, "");
    // Again, taken back one by one across the wrap, then a new word where the line began.
    send_keys(recorded.session, std::string(82, 'y'), true);
    for (int i = 0; i < 82; ++i) send_keys(recorded.session, "BSpace");
    send_keys(recorded.session, "ok", true);
    std::vector<std::string> typed = screen;
    typed[static_cast<std::size_t>(cursor.second - 1)] += "ok";
    EXPECT_EQ(wait_for_screen(recorded.session, typed, 10s), padded(typed));
    send_keys(recorded.session, "Enter");
    expect_end(recorded, "exit 0", "heapsort");
}

TEST(TerminalPaths, InAWindowShrunkBelowTheCursorsLineThePartWithTheCursorComesBack) {
    struct Case {
        const char* name;
        bool stopped;  // shrunk while stopped by Ctrl+Z, then fg; else shrunk while the program waits
        int lines;     // of the smaller window, 40 columns wide
    };
    // While it waits, a window that still holds the cursor's line (and heapsort's 40 columns) loses
    // nothing: 8 lines are fewer than the cursor's.
    for (const Case& c : {Case{"stopped, shrunk, fg", true, 12}, Case{"shrunk while waiting", false, 8}}) {
        const Recorded recorded = start_recorded("heapsort", "", c.stopped);
        send_keys(recorded.session, "abc", true);
        ASSERT_TRUE(wait_for_text(recorded.session, "abc", 10s)) << c.name;
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto [column, line] = cursor_position(recorded.session);
        if (c.stopped) {
            send_keys(recorded.session, "C-z");
            ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s)) << c.name;
        }
        // tmux itself keeps the cursor's line in view; what shows that the program put its screen back
        // for a terminal that drops the lines below its new bottom is the redraw it wrote.
        const std::string written = recorded.directory + "/written";
        copy_output(recorded.session, written);
        resize_pane(recorded.session, 40, c.lines);
        if (c.stopped) {
            send_keys(recorded.session, "clear; fg", true);
            send_keys(recorded.session, "Enter");
        }
        // The window's lines end with the cursor's; each is cut to 40 columns.
        const int top = line > c.lines ? line - c.lines + 1 : 1;
        const std::vector<std::string> part = window_part(screen, top, 1, 40, c.lines);
        ASSERT_LE(column, 40) << c.name;
        expect_screen_and_cursor(recorded.session, part, std::make_pair(column, line - top + 1), c.name);
        const std::string redrawn = "\x1b[H\x1b[2J\x1b[1;1H" + part[0];
        EXPECT_TRUE(wait_for_file_text(written, redrawn, 10s)) << c.name;
        copy_output(recorded.session, "");
        // The window grows back: the whole screen returns, and typing goes on where it was.
        resize_pane(recorded.session, 80, 25);
        expect_screen_and_cursor(recorded.session, screen, std::make_pair(column, line), c.name);
        send_keys(recorded.session, "d", true);
        EXPECT_TRUE(wait_for_text(recorded.session, "abcd", 10s)) << c.name;
        send_keys(recorded.session, "Enter");
        expect_end(recorded, "exit 0", c.name);
    }
}

TEST(TerminalPaths, InANarrowerWindowTheTypedLineIsWholeAndBackspaceTakesBackWhatItErases) {
    // 50 Cyrillic and 40 Latin letters typed at heapsort's prompt wrap at 80. In a narrower window,
    // resized while the program waits or while it is stopped, the screen comes back as that window
    // would show it written at its width: rows wrapped, the typed line whole, the cursor after it;
    // Backspace then takes back on the screen what it takes from the line. Back at 80x25 the screen
    // is the one of a window never resized.
    std::string typed;
    for (int i = 0; i < 5; ++i) typed += "абвгдежзий";
    typed += std::string(40, 'q');
    struct Case {
        int width, height;
        bool stopped;
    };
    for (const Case c : {Case{60, 15, false}, Case{60, 15, true}, Case{40, 10, false}, Case{40, 10, true}}) {
        const std::string label = std::to_string(c.width) + "x" + std::to_string(c.height) +
                                  (c.stopped ? ", stopped, resized, fg" : ", resized");
        const Recorded recorded = start_recorded("heapsort", "", c.stopped);
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto [column, line] = cursor_position(recorded.session);
        const std::vector<std::string> finished(screen.begin(), screen.begin() + (line - 1));
        const std::string& prompt = screen[static_cast<std::size_t>(line - 1)];
        ASSERT_EQ(static_cast<int>(characters_of(prompt).size()) + 1, column) << label;
        send_keys(recorded.session, typed, true);
        ASSERT_TRUE(wait_for_text(recorded.session, std::string(10, 'q'), 10s)) << label;
        if (c.stopped) {
            send_keys(recorded.session, "C-z");
            ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s)) << label;
        }
        resize_pane(recorded.session, c.width, c.height);
        if (c.stopped) {
            send_keys(recorded.session, "clear; fg", true);
            send_keys(recorded.session, "Enter");
        }
        const LaidOut whole = laid_out(finished, prompt + typed, c.width);
        const int top = whole.cursor_row >= c.height ? whole.cursor_row - c.height + 1 : 0;
        expect_screen_and_cursor(recorded.session, rows_from(whole.rows, top, c.height),
                                 std::make_pair(whole.cursor_column, whole.cursor_row - top + 1), label);
        for (int i = 0; i < 12; ++i) send_keys(recorded.session, "BSpace");
        const std::vector<std::string> letters = characters_of(typed);
        std::string left;
        for (std::size_t i = 0; i + 12 < letters.size(); ++i) left += letters[i];
        const LaidOut erased = laid_out(finished, prompt + left, c.width);
        expect_screen_and_cursor(recorded.session, rows_from(erased.rows, top, c.height),
                                 std::make_pair(erased.cursor_column, erased.cursor_row - top + 1), label);
        resize_pane(recorded.session, 80, 25);
        const LaidOut native = laid_out(finished, prompt + left, 80);
        expect_screen_and_cursor(recorded.session, native.rows,
                                 std::make_pair(native.cursor_column, native.cursor_row + 1), label);
        send_keys(recorded.session, "Enter");
        expect_end(recorded, "exit 0", label);
    }
}

TEST(TerminalPaths, CtrlZStopsTheProgramUnderSttyIsigToo) {
    const Recorded recorded = start_recorded(Start{"heapsort", "", true, {"--stty", "-isig"}, ""});
    const std::vector<std::string> screen = capture_screen(recorded.session);
    send_keys(recorded.session, "C-z");
    ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s));
    EXPECT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T');
    EXPECT_EQ(terminal_settings(recorded.session), recorded.before) << "the inherited settings while stopped";
    send_keys(recorded.session, "clear; fg", true);
    send_keys(recorded.session, "Enter");
    EXPECT_EQ(wait_for_screen(recorded.session, screen, 10s), padded(screen));
    send_keys(recorded.session, "Enter");
    expect_end(recorded, "exit 0", "stty -isig, Ctrl+Z");
}
