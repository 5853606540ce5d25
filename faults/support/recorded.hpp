// recorded.hpp: a program run in a real terminal (tmux, 80x25) through fault_recorder
// (faults/tools/recorder.cpp), which notes in the run's folder what a test cannot see from outside the
// terminal: the settings the program found and left, its pid, how it ended. The run is one record that
// cleans up after itself: its tmux server and its folder go with it, however the test ends.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "testsupport/tmux_session.hpp"

// A program started in tmux through fault_recorder.
struct Recorded {
    TmuxSession session;    // started by start_recorded or start_job_shell
    std::string directory;  // the recorder's notes, a new folder of the record's own
    std::string before;     // the settings the program found
    pid_t pid = -1;         // the program's, once noted

    Recorded();  // makes the folder; no tmux yet
    Recorded(Recorded&& other) noexcept;
    Recorded(const Recorded&) = delete;
    Recorded& operator=(const Recorded&) = delete;
    Recorded& operator=(Recorded&&) = delete;
    ~Recorded();  // ends the tmux server and removes the folder
};

// How a program is started under the recorder.
struct Start {
    std::string program;   // a built program's name
    std::string argument;  // after it, or ""
    bool job_control = false;
    std::vector<std::string> options;  // fault_recorder's, for what the program inherits
    std::string wrapper;               // a command the program runs under ("unshare ..."), or ""
    // Under the job shell, started in the background (`&`): it stops before it shows anything, the
    // whole job perhaps before the recorder notes the pid, which is then looked for (program_of).
    bool background = false;
    // False: back as soon as the pid is noted, the program perhaps not yet running, so that what is
    // done to it begins with it; `before` is then the caller's to read (wait_for_note).
    bool until_shown = true;
};

// The prompt of the job shell, and a blank, which the screens as captured leave out.
inline constexpr const char* shell_prompt = "job-shell>";

// The shell command that runs `start` under the recorder with the record's folder.
std::string command_line(const Recorded& recorded, const Start& start);

// Starts an interactive shell with job control in the record's pane and waits for its prompt; false if
// it showed none in time. A prompt of the test's own, whoever runs it: root's "# " and a user's "$ "
// differ, and ENV could name a start-up file that sets another.
bool start_job_shell(Recorded& recorded);

// Starts a program in an 80x25 pane, under the job shell if asked, and waits until it has set its
// terminal mode and shown its screen: it is then waiting for a key or a line. A program started in
// the background or not to be waited for is back once its pid is known (Start).
Recorded start_recorded(const Start& start);
Recorded start_recorded(const std::string& program, const std::string& argument = "", bool job_control = false);

// Waits for the recorder's note `name`; its text, or nothing at the deadline.
std::optional<std::string> wait_for_note(const Recorded& recorded, const std::string& name,
                                         std::chrono::milliseconds deadline = std::chrono::seconds(10));

// Sends `signal_number` to the program alone. A pid that was never noted (-1) must not reach kill:
// kill(-1, ...) signals every process the test may signal, under root all but init.
void signal_program(pid_t pid, int signal_number);

// The status the recorder noted ("exit 0", "signal 15"), and that the settings after equal those before.
void expect_end(const Recorded& recorded, const std::string& status, const std::string& label);

// The program `path` that this run's recorder started, found among the processes once it runs (-1 if
// not within 10 s): the process whose program it is and whose parent's arguments name the run's folder.
pid_t program_of(const Recorded& recorded, const std::string& path);
