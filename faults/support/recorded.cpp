/*
 * Runs a program under fault_recorder in a tmux session of its own and follows it through the
 * notes that appear in the record's directory. start_recorded returns once the program has reached
 * the point the Start asks for, or when its waits run out; signal_program may then disturb it, and
 * expect_end compares the status and the terminal settings from before and after. A Recorded owns
 * both session and directory, and its destructor gives them up.
 */
#include "recorded.hpp"

#include <gtest/gtest.h>
#include <signal.h>

#include <cctype>
#include <filesystem>
#include <utility>

#include "fault_processes.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/process_stat.hpp"

using namespace std::chrono_literals;

Recorded::Recorded() : directory(make_directory()) {}

Recorded::Recorded(Recorded&& other) noexcept
    : session(std::move(other.session)),
      directory(std::move(other.directory)),
      before(std::move(other.before)),
      pid(other.pid) {
    other.session.running = false;  // the server is this record's now
    // A moved-from string need not be empty, and the destructor removes whatever directory is
    // still named here.
    other.directory.clear();
}

Recorded::~Recorded() {
    // The session is stopped before its directory goes, since the recorder running in it was given
    // that directory.
    stop_tmux(session);
    if (!directory.empty()) remove_directory(directory);
}

// Paths and options are quoted so that the shell keeps each as one word. The wrapper and the
// argument are left bare, so each may hold several words, such as a command with its own options.
std::string command_line(const Recorded& recorded, const Start& start) {
    // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) of a literal + a string at -O3.
    std::string line = "'";
    line += built_program("fault_recorder") + "' '" + recorded.directory + "'";
    for (const std::string& option : start.options) line += " '" + option + "'";
    if (!start.wrapper.empty()) line += " " + start.wrapper;
    line += " '" + built_program(start.program) + "'";
    if (!start.argument.empty()) line += " " + start.argument;
    return line;
}

bool start_job_shell(Recorded& recorded) {
    // Without ENV an interactive sh reads no start-up file that could change the prompt, and the
    // fixed PS1 is the text the wait below looks for.
    recorded.session = start_tmux("exec env -u ENV PS1='" + std::string(shell_prompt) + " ' sh -i");
    return wait_for_text(recorded.session, shell_prompt, 10s);
}

Recorded start_recorded(const Start& start) {
    Recorded recorded;
    if (start.job_control) {
        if (!start_job_shell(recorded)) ADD_FAILURE() << "the shell showed no prompt";
        send_keys(recorded.session, command_line(recorded, start) + (start.background ? " &" : ""), true);
        send_keys(recorded.session, "Enter");
    } else {
        recorded.session = start_tmux("exec " + command_line(recorded, start));
    }
    if (start.background) {
        recorded.before = wait_for_note(recorded, "before").value_or("");
        // Here the pid comes from a search of /proc and not from the "pid" note.
        recorded.pid = program_of(recorded, built_program(start.program));
        return recorded;
    }
    if (!start.until_shown) {
        // A pid that was never noted becomes -1, which signal_program refuses.
        recorded.pid = std::stoi(wait_for_note(recorded, "pid").value_or("-1"));
        return recorded;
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
            // The program counts as ready when the screen shows something, the typed command is
            // gone from it, and the terminal settings differ from those noted before the start. A
            // shell's prompt or echoed command alone is therefore not enough.
            if (shown && !command_visible && !settings.empty() && settings != recorded.before) return true;
            return file_exists(recorded.directory + "/status");  // it has ended already
        },
        10ms);
    return recorded;
}

Recorded start_recorded(const std::string& program, const std::string& argument, bool job_control) {
    // Start is filled by position, so a change in the order of its members must be followed here.
    return start_recorded(Start{program, argument, job_control, {}, ""});
}

std::optional<std::string> wait_for_note(const Recorded& recorded, const std::string& name,
                                         std::chrono::milliseconds deadline) {
    const std::string path = recorded.directory + "/" + name;
    // No value means that the note never appeared, while "" means that it is there but empty.
    if (!poll_until(deadline, [&] { return file_exists(path); })) return std::nullopt;
    return read_whole_file(path);
}

void signal_program(pid_t pid, int signal_number) {
    // kill takes 0 as the caller's process group and -1 as every process it may signal, so neither
    // may get past this line.
    ASSERT_GT(pid, 0) << "the program's pid was never noted";
    kill(pid, signal_number);
}

void expect_end(const Recorded& recorded, const std::string& status, const std::string& label) {
    EXPECT_EQ(wait_for_note(recorded, "status").value_or("none"), status) << label;
    // Checked on its own because a missing "after" also reads as "", and two empty texts would
    // pass as a restored terminal.
    EXPECT_FALSE(recorded.before.empty()) << label;
    EXPECT_EQ(wait_for_note(recorded, "after").value_or(""), recorded.before) << label << ": terminal not restored";
}

pid_t program_of(const Recorded& recorded, const std::string& path) {
    const auto arguments_of = [](pid_t pid) { return read_proc_file(pid, "cmdline"); };
    pid_t found = -1;
    poll_until(10s, [&] {
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string name = entry.path().filename().string();
            if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
            const auto pid = static_cast<pid_t>(std::stol(name));
            const std::string arguments = arguments_of(pid);
            // Arguments in cmdline end in null characters, so this compares the first one alone. A
            // wrapper or recorder that holds the path as a later argument does not match.
            if (arguments.substr(0, arguments.find('\0')) != path) continue;
            const pid_t parent = process_stat(pid).parent;
            if (parent <= 0) continue;
            // The same program may be running for another record; the directory in the parent's
            // arguments tells them apart.
            if (arguments_of(parent).find(recorded.directory) != std::string::npos) found = pid;
        }
        return found > 0;
    });
    return found;
}
