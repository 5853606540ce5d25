// What the terminal holds for the program and it never read, in tmux: dropped at every end, so that
// the shell after it runs nothing of a paste; kept for the program across a stop; never taken from the
// shell that has the terminal while the program ends in the background.
#include <gtest/gtest.h>
#include <signal.h>

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "process_watch.hpp"
#include "recorded.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/tmux_checks.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;

// The first row of heapsort's screen: shown once it waits for its line.
const char* const heapsort_first_row = "с   н   е   г   о   в   и   к   о   в";

// The bytes waiting in the pane's terminal to be read (-1 when it cannot be opened).
int queued_input(const TmuxSession& session) {
    const int fd = open(pane_terminal(session).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return -1;
    int count = -1;
    if (ioctl(fd, FIONREAD, &count) != 0) count = -1;
    close(fd);
    return count;
}

// An interactive bash at a prompt of the test's own, keeping no history: the shell a user runs the
// program from, which reads whatever the program leaves in the terminal once it has ended.
bool start_bash(Recorded& recorded) {
    recorded.session =
        start_tmux("exec env -u ENV HISTFILE= PS1='" + std::string(shell_prompt) + " ' bash --norc --noprofile -i");
    return wait_for_text(recorded.session, shell_prompt, 10s);
}

// heapsort started from the pane's shell under the recorder, back once it waits for its line.
void start_heapsort(Recorded& recorded) {
    send_keys(recorded.session, command_line(recorded, Start{"heapsort", "", false, {}, ""}), true);
    send_keys(recorded.session, "Enter");
    recorded.before = wait_for_note(recorded, "before").value_or("");
    recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
    EXPECT_TRUE(poll_until(10s, [&] {
        return terminal_settings(recorded.session) != recorded.before &&
               occurrences(capture_screen(recorded.session), heapsort_first_row) == 1;
    })) << "heapsort never waited for its line";
}

// Stops the program where no handler of its own sees it (SIGSTOP), types `keys` and waits until the
// terminal holds them all: whatever happens to the program next, they are in the terminal's queue.
void type_while_stopped(const Recorded& recorded, const std::string& keys) {
    signal_program(recorded.pid, SIGSTOP);
    ASSERT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T');
    send_keys(recorded.session, keys, true);
    ASSERT_TRUE(poll_until(10s, [&] { return queued_input(recorded.session) == static_cast<int>(keys.size()); }))
        << queued_input(recorded.session) << " of " << keys.size() << " bytes queued";
}

bool shown_alone(const TmuxSession& session, const std::string& text) {
    for (const std::string& line : capture_all(session))
        if (line == text) return true;
    return false;
}

}  // namespace

TEST(UnreadKeys, NothingOfAPastePastTheLineIsRunByTheShellAfterAnyEnd) {
    // A paste at heapsort's prompt, longer than one read: its first line is the program's, the rest
    // would be the shell's next commands. The whole paste is in the terminal before the program goes
    // on, as when a paste lands at once.
    const std::string paste = "строка\r" + std::string(300, 'x') + "\recho LEAK_POSIX\r";
    struct End {
        const char* name;
        int signal_number;  // sent before the program goes on, or 0: it takes its line and ends
        const char* status;
    };
    const End ends[] = {{"the normal end", 0, "exit 0"}, {"an end by SIGTERM", SIGTERM, "signal 15"}};
    for (const End& end : ends) {
        Recorded recorded;
        ASSERT_TRUE(start_bash(recorded)) << end.name << ": bash showed no prompt";
        start_heapsort(recorded);
        type_while_stopped(recorded, paste);
        if (end.signal_number != 0) signal_program(recorded.pid, end.signal_number);
        signal_program(recorded.pid, SIGCONT);
        expect_end(recorded, end.status, end.name);
        // A command of the test's own, typed once the program has ended: whatever it left would run first.
        send_keys(recorded.session, "echo END_MARK", true);
        send_keys(recorded.session, "Enter");
        EXPECT_TRUE(poll_until(10s, [&] { return shown_alone(recorded.session, "END_MARK"); }))
            << end.name << ":\n"
            << testing::PrintToString(capture_all(recorded.session));
        EXPECT_EQ(occurrences(capture_all(recorded.session), "LEAK_POSIX"), 0)
            << end.name << ":\n"
            << testing::PrintToString(capture_all(recorded.session));
    }
}

TEST(UnreadKeys, KeysTypedAheadOfCtrlZReachTheProgramAfterFg) {
    // Typed while heapsort waits, with Ctrl+Z in the same write, so that the handler of the stop finds
    // them still in the terminal; the terminal set `noflsh`, so that the Ctrl+Z does not drop them
    // itself. The job's shell runs a script: nothing reads the terminal until it continues the job.
    Recorded recorded;
    const std::string script = recorded.directory + "/job";
    const std::string go = recorded.directory + "/go";
    {
        std::ofstream job(script);
        job << "set -m\n"
            << command_line(recorded, Start{"heapsort", "", false, {"--stty", "noflsh"}, ""}) << "\n"
            << "while [ ! -e '" << go << "' ]; do sleep 0.01; done\n"
            << "fg\n";
    }
    recorded.session = start_tmux("exec bash --norc --noprofile '" + script + "'");
    recorded.before = wait_for_note(recorded, "before").value_or("");
    recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
    ASSERT_TRUE(wait_for_text(recorded.session, heapsort_first_row, 10s)) << "heapsort never waited for its line";
    send_keys(recorded.session, "ahead\x1a", true);
    ASSERT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << what_it_does(recorded.pid);
    EXPECT_EQ(terminal_settings(recorded.session), recorded.before) << "the stop put the terminal back";
    EXPECT_EQ(queued_input(recorded.session), 5) << "the keys are still in the terminal while it is stopped";
    std::fclose(std::fopen(go.c_str(), "w"));  // the script continues the job
    EXPECT_TRUE(wait_for_text(recorded.session, "ahead", 10s)) << testing::PrintToString(capture_all(recorded.session));
    send_keys(recorded.session, "Enter");
    expect_end(recorded, "exit 0", "typed ahead of Ctrl+Z");
}

TEST(UnreadKeys, AProgramEndingInTheBackgroundLeavesTheKeysTypedToTheShell) {
    // Stopped by Ctrl+Z, the program is in the background while the shell (sh, the terminal's own
    // line editing) holds a half-typed command; a SIGTERM ends the program there, and the command is
    // still the shell's to run.
    Recorded recorded = start_recorded("heapsort", "", true);
    ASSERT_GT(recorded.pid, 0);
    send_keys(recorded.session, "C-z");
    ASSERT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << what_it_does(recorded.pid);
    // The shell takes the terminal back before its next prompt, its second. The job it stopped is the
    // recorder, whose stop it may see before heapsort has put the terminal's modes back: the prompt can
    // then stand after a line end without its carriage return, so it is looked for anywhere on a line.
    ASSERT_TRUE(poll_until(10s, [&] { return occurrences(capture_all(recorded.session), shell_prompt) == 2; }))
        << testing::PrintToString(capture_all(recorded.session));
    send_keys(recorded.session, "echo KEPT_FOR_THE_SHELL", true);
    // Typed after a prompt far to the right, the command wraps: it is looked for across the lines.
    const auto typed_shown = [&] {
        std::string shown;
        for (const std::string& line : capture_all(recorded.session)) shown += line;
        return shown.find("echo KEPT_FOR_THE_SHELL") != std::string::npos;
    };
    ASSERT_TRUE(poll_until(10s, typed_shown)) << testing::PrintToString(capture_all(recorded.session));
    signal_program(recorded.pid, SIGTERM);
    signal_program(recorded.pid, SIGCONT);
    ASSERT_TRUE(gone_within(recorded.pid, 10000ms)) << what_it_does(recorded.pid);
    send_keys(recorded.session, "Enter");
    EXPECT_TRUE(poll_until(10s, [&] { return shown_alone(recorded.session, "KEPT_FOR_THE_SHELL"); }))
        << testing::PrintToString(capture_all(recorded.session));
    EXPECT_EQ(terminal_settings(recorded.session), recorded.before);
}
