// Job control from a shell, in tmux: a program started in the background, continued in the background,
// stopped and continued at every moment of its life, and in a background group that no shell can
// continue. Its screen, its terminal's settings (`stty -g`) and its end are checked as for a normal run.
#include <gtest/gtest.h>
#include <signal.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "fault_processes.hpp"
#include "process_watch.hpp"
#include "recorded.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/tmux_checks.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;

// The screen and cursor a program shows when started in the foreground with nothing done to it.
struct Shown {
    std::vector<std::string> screen;
    std::pair<int, int> cursor;
};

Shown normal_start(const ProgramCase& program) {
    const Recorded recorded = start_recorded(program.name);
    Shown shown{capture_screen(recorded.session), cursor_position(recorded.session)};
    send_keys(recorded.session, program.finishing_keys, true);
    expect_end(recorded, "exit 0", std::string(program.name) + ", started normally");
    return shown;
}

// How the shell leaves what a background job inherits. With SIGTTOU blocked the system would let a
// background job set the terminal's modes.
struct Inheriting {
    const char* name;
    std::vector<std::string> options;  // fault_recorder's
};

const Inheriting inheritings[] = {{"as a shell starts it", {}},
                                  {"SIGTTOU blocked", {"--block", std::to_string(SIGTTOU)}}};

class JobControlOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, JobControlOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(JobControlOfEachProgram, StartedInTheBackgroundTheProgramWaitsStoppedAndStartsNormallyOnFg) {
    const ProgramCase& program = GetParam();
    const Shown normal = normal_start(program);
    for (const Inheriting& c : inheritings) {
        const std::string label = std::string(program.name) + ", " + c.name;
        const bool background = true;
        const Recorded recorded = start_recorded(Start{program.name, "", true, c.options, "", background});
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

TEST_P(JobControlOfEachProgram, StopsAndContinuesAtAnyMomentOfItsLifeChangeNothing) {
    // From the moment the program runs to its end, its terminal set-up, its writes, its wait and its
    // restore, it is stopped and continued again and again: by Ctrl+Z's signal (its handler puts the
    // terminal back and takes the program mode again) and by SIGSTOP, which no handler sees.
    const ProgramCase& program = GetParam();
    const Shown normal = normal_start(program);
    const bool until_shown = false;  // the storm begins with the program
    Recorded recorded = start_recorded(Start{program.name, "", false, {}, "", false, until_shown});
    ASSERT_GT(recorded.pid, 0) << program.name;
    // One storm from the start until the screen has been drawn, a second from the finishing keys to
    // the end; between them, once the last redraw has settled, the screen and the cursor are those
    // of an undisturbed start. The storm's own pauses are the stimulus, irregular so that the stops
    // fall at every point of the program's work; they wait for nothing.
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
        return wait_for_screen(recorded.session, normal.screen, 10s) == padded(normal.screen);
    })) << program.name;
    recorded.before = wait_for_note(recorded, "before").value_or("");
    expect_screen_and_cursor(recorded.session, normal.screen, normal.cursor, program.name);
    storm_until([&] {
        send_keys(recorded.session, program.finishing_keys, true);
        return wait_for_note(recorded, "status").has_value();
    });
    expect_end(recorded, "exit 0", std::string(program.name) + " stopped and continued throughout");
}

TEST(JobControl, ContinuedInTheBackgroundTheProgramWaitsForFgBeforeItTakesTheTerminal) {
    for (const Inheriting& c : inheritings) {
        const Recorded recorded = start_recorded(Start{"heapsort", "", true, c.options, ""});
        const std::vector<std::string> screen = capture_screen(recorded.session);
        send_keys(recorded.session, "C-z");
        ASSERT_TRUE(wait_for_text(recorded.session, "Stopped", 10s)) << c.name;
        // Each wait and each stop of the program is counted: once it has run again after bg and
        // stopped, the count has grown and it is stopped.
        ASSERT_EQ(state_within(recorded.pid, 'T', 5000ms), 'T') << c.name << ": stopped by Ctrl+Z";
        const long stopped_by_ctrl_z = voluntary_switches(recorded.pid);
        send_keys(recorded.session, "clear; bg", true);
        send_keys(recorded.session, "Enter");
        // The shell names the job it continues before it continues it, and tells of the stop only at
        // its next prompt: what shows that the program has run again is its count.
        ASSERT_TRUE(wait_for_text(recorded.session, "[1]", 10s)) << c.name;
        EXPECT_TRUE(poll_until(10s, [&] { return voluntary_switches(recorded.pid) > stopped_by_ctrl_z; }))
            << c.name << ": never continued, " << what_it_does(recorded.pid);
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
    ASSERT_TRUE(start_job_shell(recorded));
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
