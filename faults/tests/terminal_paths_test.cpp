// Every way a program can leave a real terminal, in tmux: its normal end, Ctrl+C, signals from outside,
// the terminal going away, Ctrl+Z and fg, resizes. The terminal's settings (`stty -g`) are compared
// before and after each.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "fault_run.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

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
    const auto until = Clock::now() + deadline;
    const std::string path = recorded.directory + "/" + name;
    while (!file_exists(path)) {
        if (Clock::now() > until) return std::nullopt;
        std::this_thread::sleep_for(5ms);
    }
    return read_whole_file(path);
}

std::string command_line(const Recorded& recorded, const std::string& program, const std::string& argument) {
    std::string line =
        "'" + built_program("fault_recorder") + "' '" + recorded.directory + "' '" + built_program(program) + "'";
    if (!argument.empty()) line += " " + argument;
    return line;
}

// Starts `program` in an 80x25 pane, under an interactive shell with job control if asked, and waits
// until it has set its terminal mode and shown its screen: it is then waiting for a key or a line.
Recorded start_recorded(const std::string& program, const std::string& argument = "", bool job_control = false) {
    Recorded recorded;
    recorded.directory = make_directory();
    if (job_control) {
        recorded.session = start_tmux("exec sh -i");
        wait_for_text(recorded.session, "#", 10s);
        send_keys(recorded.session, command_line(recorded, program, argument), true);
        send_keys(recorded.session, "Enter");
    } else {
        recorded.session = start_tmux("exec " + command_line(recorded, program, argument));
    }
    recorded.before = wait_for_note(recorded, "before").value_or("");
    recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
    const auto until = Clock::now() + 10s;
    while (Clock::now() < until) {
        const std::vector<std::string> screen = capture_screen(recorded.session);
        bool shown = false;
        bool command_visible = false;
        for (const auto& line : screen) {
            shown = shown || !line.empty();
            command_visible = command_visible || line.find("fault_recorder") != std::string::npos;
        }
        const std::string settings = terminal_settings(recorded.session);
        if (shown && !command_visible && !settings.empty() && settings != recorded.before) break;
        std::this_thread::sleep_for(10ms);
    }
    return recorded;
}

void finish(Recorded& recorded) {
    stop_tmux(recorded.session);
    remove_directory(recorded.directory);
}

// The status the recorder noted, and that the settings after equal those before.
void expect_end(const Recorded& recorded, const std::string& status, const std::string& label) {
    EXPECT_EQ(wait_for_note(recorded, "status").value_or("none"), status) << label;
    EXPECT_FALSE(recorded.before.empty()) << label;
    EXPECT_EQ(wait_for_note(recorded, "after").value_or(""), recorded.before) << label << ": terminal not restored";
}

// True once the process has gone (or is only a zombie) within the deadline.
bool gone_within(pid_t pid, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        const std::string stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
        const std::size_t close = stat.rfind(')');
        if (stat.empty() || close == std::string::npos || stat[close + 2] == 'Z' || stat[close + 2] == 'X') return true;
        if (Clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
}

char process_state(pid_t pid) {
    const std::string stat = read_whole_file("/proc/" + std::to_string(pid) + "/stat");
    const std::size_t close = stat.rfind(')');
    return close == std::string::npos ? '?' : stat[close + 2];
}

// The process's state once it is `wanted`, or as it stands at the deadline. The shell reports a job
// stopped when its first process stops; the program may still be finishing its own stop handler.
char state_within(pid_t pid, char wanted, std::chrono::milliseconds deadline) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        const char state = process_state(pid);
        if (state == wanted || Clock::now() > until) return state;
        std::this_thread::sleep_for(5ms);
    }
}

// How often `text` occurs in `lines`.
int occurrences(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const auto& line : lines)
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++count;
    return count;
}

bool waits_for_a_line(const ProgramCase& program) { return program.finishing_keys == std::string("\r"); }

}  // namespace

TEST(TerminalPaths, NormalEndGivesTheTerminalBack) {
    for (const ProgramCase& program : demonstration_programs()) {
        Recorded recorded = start_recorded(program.name);
        send_keys(recorded.session, waits_for_a_line(program) ? "Enter" : "3", !waits_for_a_line(program));
        expect_end(recorded, "exit 0", program.name);
        finish(recorded);
    }
}

TEST(TerminalPaths, CtrlCWhileWaitingWritesCaretCOnceAndEndsWith255) {
    for (const ProgramCase& program : demonstration_programs()) {
        Recorded recorded = start_recorded(program.name);
        copy_output(recorded.session, recorded.directory + "/written");  // nothing unread is dropped at the end
        std::string typed;
        if (waits_for_a_line(program)) {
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
        finish(recorded);
    }
}

TEST(TerminalPaths, CtrlCWhileOutputIsWrittenWritesCaretCOnceAndEndsWith255) {
    Recorded recorded = start_recorded("fault_probe", "flood");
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
    finish(recorded);
}

TEST(TerminalPaths, TerminatingSignalsRestoreTheModeAndEndByTheSignal) {
    for (const ProgramCase& program : demonstration_programs()) {
        for (const int signal_number : {SIGTERM, SIGHUP, SIGQUIT}) {
            Recorded recorded = start_recorded(program.name);
            const std::vector<std::string> screen = capture_screen(recorded.session);
            kill(recorded.pid, signal_number);
            const std::string label = std::string(program.name) + " signal " + std::to_string(signal_number);
            expect_end(recorded, "signal " + std::to_string(signal_number), label);
            EXPECT_EQ(capture_screen(recorded.session), screen) << label << ": nothing more is written";
            finish(recorded);
        }
    }
}

TEST(TerminalPaths, TheTerminalGoingAwayEndsTheProgramAtOnce) {
    for (const ProgramCase& program : demonstration_programs()) {
        Recorded recorded = start_recorded(program.name);
        ASSERT_GT(recorded.pid, 0) << program.name;
        stop_tmux(recorded.session);
        EXPECT_TRUE(gone_within(recorded.pid, 1000ms)) << program.name << " is " << process_state(recorded.pid);
        if (!gone_within(recorded.pid, 0ms)) kill(recorded.pid, SIGKILL);
        finish(recorded);
    }
}

TEST(TerminalPaths, CtrlZAndFgFiveTimesKeepModesScreenAndKeys) {
    for (const ProgramCase& program : demonstration_programs()) {
        Recorded recorded = start_recorded(program.name, "", true);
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
            EXPECT_EQ(wait_for_screen(recorded.session, screen, 10s), padded(screen)) << label;
            EXPECT_EQ(cursor_position(recorded.session), cursor) << label;
            EXPECT_EQ(terminal_settings(recorded.session), program_mode) << label;
        }
        if (waits_for_a_line(program)) {
            send_keys(recorded.session, "ok", true);
            EXPECT_TRUE(wait_for_text(recorded.session, "ok", 10s)) << program.name;
            send_keys(recorded.session, "Enter");
        } else {
            send_keys(recorded.session, "2", true);
            EXPECT_TRUE(wait_for_text(recorded.session, "Просмотр хэш-таблицы.", 10s)) << program.name;
            send_keys(recorded.session, "3", true);
        }
        expect_end(recorded, "exit 0", program.name);
        finish(recorded);
    }
}

TEST(TerminalPaths, ResizesWhileWaitingChangeNothing) {
    for (const ProgramCase& program : demonstration_programs()) {
        Recorded recorded = start_recorded(program.name);
        const std::vector<std::string> screen = capture_screen(recorded.session);
        const auto cursor = cursor_position(recorded.session);
        const std::string written = recorded.directory + "/written";
        copy_output(recorded.session, written);
        for (int round = 0; round < 3; ++round) {
            resize_pane(recorded.session, 79, 24);
            resize_pane(recorded.session, 132, 43);
            resize_pane(recorded.session, 80, 25);
        }
        EXPECT_EQ(wait_for_screen(recorded.session, screen, 10s), padded(screen)) << program.name;
        EXPECT_EQ(cursor_position(recorded.session), cursor) << program.name;
        send_keys(recorded.session, waits_for_a_line(program) ? "x" : "2", true);
        EXPECT_TRUE(wait_for_text(recorded.session, waits_for_a_line(program) ? "x" : "Просмотр", 10s)) << program.name;
        copy_output(recorded.session, "");
        // What the program wrote since the resizes began is the echo of that one key and nothing else.
        const std::string output = read_whole_file(written);
        if (waits_for_a_line(program)) {
            EXPECT_EQ(output, "x") << program.name;
        }
        send_keys(recorded.session, waits_for_a_line(program) ? "Enter" : "3", !waits_for_a_line(program));
        expect_end(recorded, "exit 0", program.name);
        finish(recorded);
    }
}
