// Every way a program can leave a real terminal, in tmux: its normal end, Ctrl+C, signals from outside,
// the terminal going away, Ctrl+Z and fg, resizes. The terminal's settings (`stty -g`) are compared
// before and after each.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "fault_processes.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/screens.hpp"
#include "testsupport/tmux_session.hpp"
#include "testsupport/utf8.hpp"

namespace {

using namespace std::chrono_literals;

// A program started in tmux through fault_recorder, which notes its settings, pid and status.
struct Recorded {
    TmuxSession session;
    std::string directory;
    std::string before;  // the settings the program found
    pid_t pid = -1;
};

// Waits for the recorder's file `name`; its text, or nothing at the deadline.
std::optional<std::string> wait_for_note(const Recorded& recorded, const std::string& name,
                                         std::chrono::milliseconds deadline = 10s) {
    const std::string path = recorded.directory + "/" + name;
    if (!poll_until(deadline, [&] { return file_exists(path); })) return std::nullopt;
    return read_whole_file(path);
}

// How a program is started under the recorder.
struct Start {
    std::string program;   // a built program's name
    std::string argument;  // after it, or ""
    bool job_control = false;
    std::vector<std::string> options;  // fault_recorder's, for what the program inherits
    std::string wrapper;               // a command the program runs under ("unshare ..."), or ""
};

std::string command_line(const Recorded& recorded, const Start& start) {
    std::string line = "'" + built_program("fault_recorder") + "' '" + recorded.directory + "'";
    for (const std::string& option : start.options) line += " '" + option + "'";
    if (!start.wrapper.empty()) line += " " + start.wrapper;
    line += " '" + built_program(start.program) + "'";
    if (!start.argument.empty()) line += " " + start.argument;
    return line;
}

// The prompt is this and a blank, which the screens as captured leave out.
constexpr const char* shell_prompt = "job-shell>";

// Starts a program in an 80x25 pane, under an interactive shell with job control if asked, and waits
// until it has set its terminal mode and shown its screen: it is then waiting for a key or a line.
Recorded start_recorded(const Start& start) {
    Recorded recorded;
    recorded.directory = make_directory();
    if (start.job_control) {
        // A prompt of the test's own, whoever runs it: root's "# " and a user's "$ " differ, and ENV
        // could name a start-up file that sets another.
        recorded.session = start_tmux("exec env -u ENV PS1='" + std::string(shell_prompt) + " ' sh -i");
        if (!wait_for_text(recorded.session, shell_prompt, 10s)) ADD_FAILURE() << "the shell showed no prompt";
        send_keys(recorded.session, command_line(recorded, start), true);
        send_keys(recorded.session, "Enter");
    } else {
        recorded.session = start_tmux("exec " + command_line(recorded, start));
    }
    recorded.before = wait_for_note(recorded, "before").value_or("");
    recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
    poll_until(
        10s,
        [&] {
            const std::vector<std::string> screen = capture_screen(recorded.session);
            bool shown = false;
            bool command_visible = false;
            for (const auto& line : screen) {
                shown = shown || !line.empty();
                command_visible = command_visible || line.find("fault_recorder") != std::string::npos;
            }
            const std::string settings = terminal_settings(recorded.session);
            if (shown && !command_visible && !settings.empty() && settings != recorded.before) return true;
            return file_exists(recorded.directory + "/status");  // it has ended already
        },
        10ms);
    return recorded;
}

Recorded start_recorded(const std::string& program, const std::string& argument = "", bool job_control = false) {
    return start_recorded(Start{program, argument, job_control, {}, ""});
}

// Sends `signal_number` to the program alone. A pid that was never noted (-1) must not reach kill:
// kill(-1, ...) signals every process the test may signal, under root all but init.
void signal_program(pid_t pid, int signal_number) {
    ASSERT_GT(pid, 0) << "the program's pid was never noted";
    kill(pid, signal_number);
}

// Ends a recorded run however the test leaves it, a failed ASSERT included: its tmux and its folder go.
struct RecordedGuard {
    Recorded& recorded;
    ~RecordedGuard() {
        stop_tmux(recorded.session);
        remove_directory(recorded.directory);
    }
};

// The status the recorder noted, and that the settings after equal those before.
void expect_end(const Recorded& recorded, const std::string& status, const std::string& label) {
    EXPECT_EQ(wait_for_note(recorded, "status").value_or("none"), status) << label;
    EXPECT_FALSE(recorded.before.empty()) << label;
    EXPECT_EQ(wait_for_note(recorded, "after").value_or(""), recorded.before) << label << ": terminal not restored";
}

// The screen and the cursor as expected at one look: the screen may be whole while the cursor is still
// on its way (a redraw puts it back last), so a look at the cursor after the screen would race it.
void expect_screen_and_cursor(const TmuxSession& session, const std::vector<std::string>& screen,
                              std::pair<int, int> cursor, const std::string& label) {
    const ShownScreen shown = wait_for_screen_and_cursor(session, screen, cursor);
    EXPECT_EQ(shown.screen, padded(screen)) << label;
    EXPECT_EQ(shown.cursor, cursor) << label;
}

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

// True once the process has gone (or is only a zombie) within the deadline.
bool gone_within(pid_t pid, std::chrono::milliseconds deadline) {
    return poll_until(deadline, [&] {
        const std::string stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        return stat.empty() || close == std::string::npos || stat[close + 2] == 'Z' || stat[close + 2] == 'X';
    });
}

char process_state(pid_t pid) {
    const std::string stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos ? '?' : stat[close + 2];
}

// What a process is doing, for a failure's message: its state, the call it waits in (number,
// arguments) and its blocked, pending and caught signals.
std::string what_it_does(pid_t pid) {
    const std::string folder = "/proc/" + std::to_string(pid);
    std::string said = std::string("state ") + process_state(pid) + ", in call " + read_whole_file(folder + "/syscall");
    std::istringstream status(read_whole_file(folder + "/status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigPnd") || line.starts_with("ShdPnd") || line.starts_with("SigBlk") ||
            line.starts_with("SigCgt"))
            said += line + "\n";
    return said;
}

// The process's state once it is `wanted`, or as it stands at the deadline. The shell reports a job
// stopped when its first process stops; the program may still be finishing its own stop handler.
char state_within(pid_t pid, char wanted, std::chrono::milliseconds deadline) {
    char state = '?';
    poll_until(deadline, [&] {
        state = process_state(pid);
        return state == wanted;
    });
    return state;
}

// True once the file at `path` holds `text`, within the deadline.
bool wait_for_file_text(const std::string& path, const std::string& text, std::chrono::milliseconds deadline) {
    return poll_until(deadline, [&] { return read_whole_file(path).find(text) != std::string::npos; });
}

// How often `text` occurs in `lines`.
int occurrences(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const auto& line : lines)
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++count;
    return count;
}

}  // namespace

TEST(TerminalPaths, NormalEndGivesTheTerminalBack) {
    for (const ProgramCase& program : suite_programs) {
        Recorded recorded = start_recorded(program.name);
        const RecordedGuard guard{recorded};
        send_keys(recorded.session, program.finishing_keys, true);
        expect_end(recorded, "exit 0", program.name);
    }
}

TEST(TerminalPaths, CtrlCWhileWaitingWritesCaretCOnceAndEndsWith255) {
    for (const ProgramCase& program : suite_programs) {
        Recorded recorded = start_recorded(program.name);
        const RecordedGuard guard{recorded};
        copy_output(recorded.session, recorded.directory + "/written");  // nothing unread is dropped at the end
        std::string typed;
        if (program.reads_line) {
            typed = "ab";
            send_keys(recorded.session, typed, true);
            EXPECT_TRUE(wait_for_text(recorded.session, typed, 10s)) << program.name;
        }
        send_keys(recorded.session, "C-c");
        expect_end(recorded, "exit 255", program.name);
        EXPECT_TRUE(wait_for_text(recorded.session, "^C", 10s)) << program.name;
        const std::vector<std::string> all = capture_all(recorded.session);
        EXPECT_EQ(occurrences(all, "^C"), 1) << program.name;
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto [column, line] = cursor_position(recorded.session);
        EXPECT_EQ(column, 1) << program.name << ": a line end follows ^C";
        ASSERT_GE(line, 2) << program.name;
        // The wait began where the program's last output ended.
        const std::string& ended = screen[static_cast<std::size_t>(line - 2)];
        const std::string tail = typed + "^C";
        EXPECT_EQ(ended.substr(ended.size() >= tail.size() ? ended.size() - tail.size() : 0), tail) << program.name;
    }
}

TEST(TerminalPaths, CtrlCWhileOutputIsWrittenWritesCaretCOnceAndEndsWith255) {
    Recorded recorded = start_recorded("fault_probe", "flood");
    const RecordedGuard guard{recorded};
    // tmux may drop what it has not read yet when the program ends, unless its output is copied out; the
    // copy also shows the very bytes that followed Ctrl+C.
    const std::string written = recorded.directory + "/written";
    copy_output(recorded.session, written);
    ASSERT_TRUE(wait_for_text(recorded.session, "строка", 10s));
    send_keys(recorded.session, "C-c");
    expect_end(recorded, "exit 255", "flood");
    EXPECT_TRUE(wait_for_text(recorded.session, "^C", 10s));
    const std::string bytes = read_whole_file(written);
    EXPECT_EQ(bytes.find("^C"), bytes.rfind("^C"));
    EXPECT_TRUE(bytes.ends_with("^C\r\n")) << bytes.substr(bytes.size() > 40 ? bytes.size() - 40 : 0);
    const std::vector<std::string> all = capture_all(recorded.session);
    EXPECT_EQ(occurrences(all, "^C"), 1);
    const std::vector<std::string> screen = capture_screen(recorded.session);
    const auto [column, line] = cursor_position(recorded.session);
    EXPECT_EQ(column, 1);
    ASSERT_GE(line, 2);
    const std::string& last = screen[static_cast<std::size_t>(line - 2)];
    EXPECT_EQ(last.substr(last.size() >= 2 ? last.size() - 2 : 0), "^C") << last;
}

TEST(TerminalPaths, TerminatingSignalsRestoreTheModeAndEndByTheSignal) {
    for (const ProgramCase& program : suite_programs) {
        for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
            Recorded recorded = start_recorded(program.name);
            const RecordedGuard guard{recorded};
            const std::vector<std::string> screen = capture_screen(recorded.session);
            signal_program(recorded.pid, signal_number);
            const std::string label = std::string(program.name) + " signal " + std::to_string(signal_number);
            expect_end(recorded, "signal " + std::to_string(signal_number), label);
            EXPECT_EQ(capture_screen(recorded.session), screen) << label << ": nothing more is written";
        }
    }
}

TEST(TerminalPaths, TheTerminalGoingAwayEndsTheProgramAtOnce) {
    for (const ProgramCase& program : suite_programs) {
        Recorded recorded = start_recorded(program.name);
        const RecordedGuard guard{recorded};
        ASSERT_GT(recorded.pid, 0) << program.name;
        stop_tmux(recorded.session);
        EXPECT_TRUE(gone_within(recorded.pid, 1000ms)) << program.name << " is " << process_state(recorded.pid);
        if (!gone_within(recorded.pid, 0ms)) kill(recorded.pid, SIGKILL);
    }
}

TEST(TerminalPaths, CtrlZAndFgFiveTimesKeepModesScreenAndKeys) {
    for (const ProgramCase& program : suite_programs) {
        Recorded recorded = start_recorded(program.name, "", true);
        const RecordedGuard guard{recorded};
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto cursor = cursor_position(recorded.session);
        const std::string program_mode = terminal_settings(recorded.session);
        ASSERT_NE(program_mode, recorded.before) << program.name;
        for (int round = 1; round <= 5; ++round) {
            const std::string label = std::string(program.name) + " round " + std::to_string(round);
            send_keys(recorded.session, "C-z");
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
            send_keys(recorded.session, "3", true);
        }
        expect_end(recorded, "exit 0", program.name);
    }
}

TEST(TerminalPaths, ResizesWhileWaitingChangeNothing) {
    for (const ProgramCase& program : suite_programs) {
        Recorded recorded = start_recorded(program.name);
        const RecordedGuard guard{recorded};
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
        // What the program wrote since the resizes began is the echo of that one key and nothing else,
        // unless it saw the window at 79x24 before it grew back (a terminal may reflow what it shows
        // as it shrinks), or the 24-line window left out the cursor's line: then the screen was put
        // back too, last of all whole, with the cursor where it was.
        const std::string output = read_whole_file(written);
        const std::string back = "\x1b[" + std::to_string(cursor.second) + ";" + std::to_string(cursor.first) + "Hx";
        const bool put_back = output.starts_with("\x1b[H\x1b[2J") && output.ends_with(back);
        if (program.reads_line && cursor.second <= 24) {
            EXPECT_TRUE(output == "x" || put_back) << program.name << ": " << output;
        } else if (program.reads_line) {
            EXPECT_TRUE(put_back) << program.name;
        }
        send_keys(recorded.session, program.finishing_keys, true);
        expect_end(recorded, "exit 0", program.name);
    }
}

namespace {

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

// The pid of the first child of `parent`, once it has one.
pid_t child_of(pid_t parent) {
    const std::string path = "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::string children;
    if (!poll_until(10s, [&] { return !(children = read_whole_file(path)).empty(); })) return -1;
    return std::stoi(children);
}

}  // namespace

TEST(TerminalPaths, EverySignalThatEndsTheProgramRestoresTheModeAndEndsByIt) {
    std::vector<int> signals = {SIGALRM, SIGUSR1, SIGUSR2, SIGABRT, SIGXCPU,  SIGVTALRM,    SIGPROF,
                                SIGIO,   SIGPWR,  SIGSYS,  SIGTRAP, SIGRTMIN, SIGRTMIN + 1, SIGRTMAX};
    for (const char* program : {"heapsort", "hashprobe"}) {
        for (const int signal_number : signals) {
            Recorded recorded = start_recorded(program);
            const RecordedGuard guard{recorded};
            signal_program(recorded.pid, signal_number);
            const std::string label = std::string(program) + " signal " + std::to_string(signal_number);
            expect_end(recorded, "signal " + std::to_string(signal_number), label);
        }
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
        Recorded recorded = start_recorded(Start{"heapsort", "", c.job_control, c.options, ""});
        const RecordedGuard guard{recorded};
        for (const Action& action : c.actions) perform(recorded, action, recorded.pid);
        expect_end(recorded, c.status, c.name);
    }
}

TEST(TerminalPaths, TypedBytesArriveAsTheyWereSent) {
    // Bit stripping would break every Cyrillic letter, case mapping change the Latin ones.
    Recorded recorded = start_recorded(Start{"heapsort", "", false, {"--stty", "istrip iuclc"}, ""});
    const RecordedGuard guard{recorded};
    send_keys(recorded.session, "ЖжAb", true);
    EXPECT_TRUE(wait_for_text(recorded.session, "ЖжAb", 10s));
    send_keys(recorded.session, "Enter");
    expect_end(recorded, "exit 0", "istrip iuclc");
}

TEST(TerminalPaths, AFileSizeLimitIsAFailedWrite) {
    Recorded recorded;
    const std::string directory = make_directory();
    recorded = start_recorded(Start{"heapsort", "", false, {"--file-size", "0", "--output", directory + "/trace"}, ""});
    const RecordedGuard guard{recorded};
    expect_end(recorded, "exit 27", "ulimit -f 0");
    EXPECT_TRUE(wait_for_text(recorded.session, "Runtime error 027 at ", 10s));
    remove_directory(directory);
}

TEST(TerminalPaths, AsProcessOneOfAPidNamespaceSignalsStillEndTheProgram) {
    // The kernel ignores a default-action signal that process 1 sends itself: the program then ends
    // with the status a shell shows for that signal.
    for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
        Recorded recorded = start_recorded(Start{"heapsort", "", false, {}, "unshare --map-root-user --pid --fork"});
        const RecordedGuard guard{recorded};
        const pid_t program = child_of(recorded.pid);
        ASSERT_GT(program, 0);
        kill(program, signal_number);
        const std::string label = "process 1, signal " + std::to_string(signal_number);
        expect_end(recorded, "exit " + std::to_string(128 + signal_number), label);
    }
}

TEST(TerminalPaths, EscapeAndBackspaceTakeBackAWrappedLine) {
    Recorded recorded = start_recorded("heapsort");
    const RecordedGuard guard{recorded};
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
        Recorded recorded = start_recorded("heapsort", "", c.stopped);
        const RecordedGuard guard{recorded};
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

namespace {

// What a terminal of `width` columns shows of finished lines and then the cursor's line, each written
// from a line's start: every `width` characters a row; a finished line ends with its last character,
// the cursor's goes on to a row of its own once the last is full. Also the cursor's row (from 0) and
// column (from 1).
struct LaidOut {
    std::vector<std::string> rows;
    int cursor_row = 0;
    int cursor_column = 1;
};

LaidOut laid_out(const std::vector<std::string>& finished, const std::string& cursors_line, int width) {
    LaidOut out;
    for (const std::string& line : finished) {
        const std::vector<std::string> rows = wrapped_rows(line, width, false);
        out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    }
    const std::vector<std::string> rows = wrapped_rows(cursors_line, width, true);
    out.cursor_row = static_cast<int>(out.rows.size() + rows.size()) - 1;
    out.cursor_column = static_cast<int>(characters_of(cursors_line).size() % static_cast<std::size_t>(width)) + 1;
    out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    return out;
}

// The `height` rows of `all` from row `top` (from 0), with empty ones past its end.
std::vector<std::string> rows_from(const std::vector<std::string>& all, int top, int height) {
    std::vector<std::string> rows;
    for (int i = top; i < top + height; ++i)
        rows.push_back(i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)] : "");
    return rows;
}

}  // namespace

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
        Recorded recorded = start_recorded("heapsort", "", c.stopped);
        const RecordedGuard guard{recorded};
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
    Recorded recorded = start_recorded(Start{"heapsort", "", true, {"--stty", "-isig"}, ""});
    const RecordedGuard guard{recorded};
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

// ---- Job control and terminals of other sessions ----------------------------------------------------------

namespace {

// The screen and cursor a program shows when started in the foreground with nothing done to it.
struct Shown {
    std::vector<std::string> screen;
    std::pair<int, int> cursor;
};

Shown normal_start(const ProgramCase& program) {
    Recorded recorded = start_recorded(program.name);
    const RecordedGuard guard{recorded};
    Shown shown{capture_screen(recorded.session), cursor_position(recorded.session)};
    send_keys(recorded.session, program.finishing_keys, true);
    expect_end(recorded, "exit 0", std::string(program.name) + ", started normally");
    return shown;
}

// The program `path` that this run's recorder started, found among the processes once it runs: the
// process whose program it is and whose parent's arguments name the run's folder.
pid_t program_of(const Recorded& recorded, const std::string& path) {
    const auto arguments_of = [](const std::string& pid) { return read_whole_file("/proc/" + pid + "/cmdline"); };
    pid_t found = -1;
    poll_until(10s, [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            if (pid.empty() || !std::isdigit(static_cast<unsigned char>(pid[0]))) continue;
            const std::string arguments = arguments_of(pid);
            if (arguments.substr(0, arguments.find('\0')) != path) continue;
            const std::string stat = read_whole_file("/proc/" + pid + "/stat");
            const std::size_t close = stat.rfind(')');
            if (close == std::string::npos || close + 4 >= stat.size()) continue;
            const std::string parent = std::to_string(std::stol(stat.substr(close + 4)));
            if (arguments_of(parent).find(recorded.directory) != std::string::npos) found = std::stoi(pid);
        }
        return found > 0;
    });
    return found;
}

// The name of the terminal a session's pane runs on ("/dev/pts/N").
std::string pane_terminal(const TmuxSession& session) {
    Launch launch;
    launch.program = "tmux";
    launch.arguments = {"-S", session.socket, "display-message", "-p", "#{pane_tty}"};
    launch.input = Stream::null;
    std::string name = run_program(launch).output;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
}

}  // namespace

TEST(JobControl, StartedInTheBackgroundTheProgramWaitsStoppedAndStartsNormallyOnFg) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    // With SIGTTOU blocked the system would let a background job set the terminal's modes.
    const Case cases[] = {{"as a shell starts it", {}}, {"SIGTTOU blocked", {"--block", std::to_string(SIGTTOU)}}};
    for (const ProgramCase& program : suite_programs) {
        const Shown normal = normal_start(program);
        for (const Case& c : cases) {
            const std::string label = std::string(program.name) + ", " + c.name;
            Recorded recorded;
            const RecordedGuard guard{recorded};
            recorded.directory = make_directory();
            recorded.session = start_tmux("exec env -u ENV PS1='" + std::string(shell_prompt) + " ' sh -i");
            ASSERT_TRUE(wait_for_text(recorded.session, shell_prompt, 10s)) << label;
            send_keys(recorded.session, command_line(recorded, Start{program.name, "", true, c.options, ""}) + " &",
                      true);
            send_keys(recorded.session, "Enter");
            recorded.before = wait_for_note(recorded, "before").value_or("");
            // The whole job may stop before the recorder notes the program's pid.
            recorded.pid = program_of(recorded, built_program(program.name));
            ASSERT_GT(recorded.pid, 0) << label;
            EXPECT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << label << ": stopped in the background";
            EXPECT_EQ(terminal_settings(recorded.session), recorded.before) << label << ": settings changed";
            EXPECT_FALSE(file_exists(recorded.directory + "/status")) << label;
            send_keys(recorded.session, "clear; fg", true);
            send_keys(recorded.session, "Enter");
            expect_screen_and_cursor(recorded.session, normal.screen, normal.cursor, label);
            send_keys(recorded.session, program.finishing_keys, true);
            expect_end(recorded, "exit 0", label);
        }
    }
}

TEST(JobControl, StopsAndContinuesAtAnyMomentOfItsLifeChangeNothing) {
    // From the moment the program runs to its end, its terminal set-up, its writes, its wait and its
    // restore, it is stopped and continued again and again: by Ctrl+Z's signal (its handler puts the
    // terminal back and takes the program mode again) and by SIGSTOP, which no handler sees.
    for (const ProgramCase& program : suite_programs) {
        const Shown normal = normal_start(program);
        Recorded recorded;
        const RecordedGuard guard{recorded};
        recorded.directory = make_directory();
        recorded.session = start_tmux("exec " + command_line(recorded, Start{program.name, "", false, {}, ""}));
        recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
        ASSERT_GT(recorded.pid, 0) << program.name;
        // One storm from the start until the screen has been drawn, a second from the finishing keys to
        // the end; between them, once the last redraw has settled, the screen and the cursor are those
        // of an undisturbed start.
        const auto storm_until = [&](const std::function<bool()>& calm) {
            std::atomic<bool> storming{true};
            std::thread storm([&] {
                for (int round = 0; storming; ++round) {
                    kill(recorded.pid, round % 2 == 0 ? SIGTSTP : SIGSTOP);
                    std::this_thread::sleep_for(std::chrono::microseconds(300 + 100 * (round % 7)));
                    kill(recorded.pid, SIGCONT);
                    std::this_thread::sleep_for(std::chrono::microseconds(500 + 150 * (round % 5)));
                }
                kill(recorded.pid, SIGCONT);
            });
            const bool calmed = calm();
            storming = false;
            storm.join();
            return calmed;
        };
        EXPECT_TRUE(storm_until([&] {
            return poll_until(10s, [&] { return capture_screen(recorded.session) == padded(normal.screen); });
        })) << program.name;
        recorded.before = wait_for_note(recorded, "before").value_or("");
        EXPECT_EQ(wait_for_screen(recorded.session, normal.screen, 10s), padded(normal.screen)) << program.name;
        EXPECT_TRUE(poll_until(10s, [&] { return cursor_position(recorded.session) == normal.cursor; }))
            << program.name << ": the cursor is at " << cursor_position(recorded.session).first << ","
            << cursor_position(recorded.session).second;
        std::optional<std::string> status;
        storm_until([&] {
            send_keys(recorded.session, program.finishing_keys, true);
            status = wait_for_note(recorded, "status");
            return status.has_value();
        });
        EXPECT_EQ(status.value_or("none"), "exit 0") << program.name;
        expect_end(recorded, "exit 0", std::string(program.name) + " stopped and continued throughout");
    }
}

TEST(ForeignTerminal, CtrlCOnATerminalThatIsNotTheProgramsOwnIsItsOwnCtrlCStop) {
    for (const ProgramCase& program : suite_programs) {
        // A new session on the same terminal: the terminal's signals would go to the launcher.
        Recorded recorded = start_recorded(Start{program.name, "", false, {}, "setsid -w"});
        const RecordedGuard guard{recorded};
        if (program.reads_line) {
            send_keys(recorded.session, "ab", true);
            EXPECT_TRUE(wait_for_text(recorded.session, "ab", 10s)) << program.name;
        }
        send_keys(recorded.session, "C-c");
        expect_end(recorded, "exit 255", std::string(program.name) + " under setsid");
        EXPECT_TRUE(wait_for_text(recorded.session, program.reads_line ? "ab^C" : "^C", 10s)) << program.name;
    }
}

TEST(ForeignTerminal, CtrlCOnATerminalOfAnotherSessionReachesOnlyTheProgram) {
    for (const ProgramCase& program : suite_programs) {
        // The keyboard and screen: a pane whose own session runs a program that Ctrl+C would end,
        // were the terminal to signal its foreground group.
        TmuxSession other = start_tmux("exec sleep 100000");
        SessionGuard other_guard{other};
        const std::string terminal = pane_terminal(other);
        ASSERT_FALSE(terminal.empty());
        const std::string before = terminal_settings(other);
        const std::string directory = make_directory();
        TmuxSession launcher = start_tmux("'" + built_program(program.name) + "' <" + terminal + " >" + terminal +
                                          " 2>&1; echo $? > " + directory + "/status.partial; mv " + directory +
                                          "/status.partial " + directory + "/status; exec sleep 100000");
        SessionGuard launcher_guard{launcher};
        ASSERT_TRUE(poll_until(
            10s, [&] { return terminal_settings(other) != before; }, 10ms))
            << program.name << ": the program never set its mode";
        send_keys(other, "C-c");
        const std::string status = directory + "/status";
        // The shell makes the file before it writes the status into it.
        poll_until(
            10s, [&] { return file_exists(status) && read_whole_file(status).ends_with('\n'); }, 10ms);
        EXPECT_EQ(read_whole_file(status), "255\n") << program.name;
        EXPECT_TRUE(wait_for_text(other, "^C", 10s)) << program.name;
        EXPECT_FALSE(wait_for_exit(other, std::chrono::seconds(0)).has_value())
            << program.name << ": the other session's program got a signal";
        EXPECT_EQ(terminal_settings(other), before) << program.name << ": terminal not restored";
        remove_directory(directory);
    }
}

TEST(JobControl, ContinuedInTheBackgroundTheProgramWaitsForFgBeforeItTakesTheTerminal) {
    struct Case {
        const char* name;
        std::vector<std::string> options;
    };
    const Case cases[] = {{"as a shell starts it", {}}, {"SIGTTOU blocked", {"--block", std::to_string(SIGTTOU)}}};
    for (const Case& c : cases) {
        Recorded recorded = start_recorded(Start{"heapsort", "", true, c.options, ""});
        const RecordedGuard guard{recorded};
        const std::vector<std::string> screen = capture_screen(recorded.session);
        send_keys(recorded.session, "C-z");
        ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s)) << c.name;
        send_keys(recorded.session, "clear; bg", true);
        send_keys(recorded.session, "Enter");
        // The shell names the job it continues; it tells of the stop only at its next prompt, so what
        // the program does meanwhile is given a moment.
        ASSERT_TRUE(wait_for_text(recorded.session, "[1]", 10s)) << c.name;
        std::this_thread::sleep_for(200ms);
        EXPECT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << c.name << ": stopped again in the background";
        EXPECT_EQ(terminal_settings(recorded.session), recorded.before) << c.name << ": settings changed";
        send_keys(recorded.session, "clear; fg", true);
        send_keys(recorded.session, "Enter");
        EXPECT_EQ(wait_for_screen(recorded.session, screen, 10s), padded(screen)) << c.name;
        send_keys(recorded.session, "Enter");
        expect_end(recorded, "exit 0", std::string("bg, then fg, ") + c.name);
    }
}

TEST(JobControl, InTheBackgroundOfAGroupNoShellCanContinueTheProgramEndsAtOnce) {
    // `( heapsort & )`: its group outlives the shell's job, so no stop would ever be continued and the
    // system does not stop it; the terminal refuses its modes (EIO) instead, and it must not wait.
    Recorded recorded;
    const RecordedGuard guard{recorded};
    recorded.directory = make_directory();
    recorded.session = start_tmux("exec env -u ENV PS1='" + std::string(shell_prompt) + " ' sh -i");
    ASSERT_TRUE(wait_for_text(recorded.session, shell_prompt, 10s));
    recorded.before = terminal_settings(recorded.session);
    const std::string notes = "'" + recorded.directory + "'";
    // It starts only once the shell has shown its next prompt, and so has the terminal back.
    const std::string hold = recorded.directory + "/hold";
    std::fclose(std::fopen(hold.c_str(), "w"));
    send_keys(recorded.session,
              "( ( while [ -e " + notes + "/hold ]; do sleep 0.01; done; '" + built_program("heapsort") + "' 2>" +
                  notes + "/error; echo $? >" + notes + "/status.partial; mv " + notes + "/status.partial " + notes +
                  "/status ) & )",
              true);
    send_keys(recorded.session, "Enter");
    ASSERT_TRUE(poll_until(10s, [&] { return occurrences(capture_screen(recorded.session), shell_prompt) >= 2; }));
    unlink(hold.c_str());
    EXPECT_EQ(wait_for_note(recorded, "status").value_or("none"), "5\n");
    EXPECT_EQ(read_whole_file(recorded.directory + "/error").rfind("Runtime error 005 at ", 0), 0u);
    EXPECT_EQ(terminal_settings(recorded.session), recorded.before);
}
