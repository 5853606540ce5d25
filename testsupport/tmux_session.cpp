#include "testsupport/tmux_session.hpp"

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "testsupport/polling.hpp"
#include "testsupport/process.hpp"
#include "testsupport/process_stat.hpp"
#include "testsupport/scratch.hpp"

namespace {

// Runs tmux with `arguments` on the session's socket; returns what it printed. The command that starts
// the server must not capture: the server would inherit the pipe and keep it open for its whole life.
std::string tmux(const TmuxSession& session, const std::vector<std::string>& arguments, bool capture = true) {
    Launch launch;
    launch.program = "tmux";
    launch.arguments = {"-u", "-S", session.socket};
    launch.arguments.insert(launch.arguments.end(), arguments.begin(), arguments.end());
    launch.input = Stream::null;
    launch.output = capture ? Stream::pipe : Stream::null;
    launch.error = capture ? Stream::given : Stream::null;  // tmux's complaints go to the test's own
    launch.given_error = STDERR_FILENO;
    try {
        return run_program(launch).output;
    } catch (const std::system_error& failed) {
        // Without tmux every wait would run to its deadline and end in a diff against an empty screen.
        throw std::runtime_error(failed.code() == std::errc::no_such_file_or_directory
                                     ? "tmux is not installed: the end-to-end tests run the programs in it"
                                     : "tmux could not be started: " + failed.code().message());
    }
}

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Each look runs tmux, so the looks are spaced wider than a plain file's.
constexpr std::chrono::milliseconds tmux_pause{20};

// The exit status of process `pid` once it has ended and is not yet reaped, as a shell tells it;
// nothing while it runs.
std::optional<int> status_of_unreaped(int pid) {
    const std::optional<int> code = process_stat(pid).exit_code;
    if (!code) return std::nullopt;
    if (WIFEXITED(*code)) return WEXITSTATUS(*code);
    if (WIFSIGNALED(*code)) return 128 + WTERMSIG(*code);
    return std::nullopt;
}

}  // namespace

TmuxSession start_tmux(const std::string& command, int width, int height) {
    TmuxSession session;
    session.directory = make_scratch_directory("screens-tmux");
    session.socket = session.directory + "/socket";
    session.config = session.directory + "/tmux.conf";
    std::ofstream(session.config) << "set -g status off\n"
                                     "set -g remain-on-exit on\n"
                                     "set -g remain-on-exit-format \"\"\n"
                                     "set -g history-limit 2000\n"
                                     "set -g escape-time 0\n"
                                     "set -g default-terminal screen\n";
    // The pane runs the command through sh with a UTF-8 locale, whatever the caller's environment.
    setenv("LC_ALL", "C.UTF-8", 1);
    session.running = true;  // from here on stop_tmux removes the folder, also when tmux cannot start
    try {
        tmux(session,
             {"-f", session.config, "new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height),
              "sh", "-c", command},
             false);
    } catch (...) {
        stop_tmux(session);
        throw;
    }
    return session;
}

void stop_tmux(TmuxSession& session) noexcept {
    if (!session.running) return;
    session.running = false;
    try {
        tmux(session, {"kill-server"});
    } catch (const std::exception&) {
        // Where tmux cannot be started no server of this session runs; its folder goes all the same.
    }
    unlink(session.socket.c_str());
    unlink(session.config.c_str());
    rmdir(session.directory.c_str());
}

std::vector<std::string> capture_screen(const TmuxSession& session) {
    return split_lines(tmux(session, {"capture-pane", "-p", "-N"}));
}

std::vector<std::string> capture_all(const TmuxSession& session) {
    std::vector<std::string> lines = split_lines(tmux(session, {"capture-pane", "-p", "-N", "-S", "-", "-E", "-"}));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

std::pair<int, int> cursor_position(const TmuxSession& session) {
    const std::string text = tmux(session, {"display-message", "-p", "#{cursor_x} #{cursor_y}"});
    int x = 0;
    int y = 0;
    std::sscanf(text.c_str(), "%d %d", &x, &y);
    return {x + 1, y + 1};
}

std::string held_until_released(const std::string& command) {
    // The pane's own tmux finds its server through TMUX; a release before the wait is not lost.
    return command + "; status=$?; tmux wait-for pane-released; exit $status";
}

void release_pane(const TmuxSession& session) { tmux(session, {"wait-for", "-S", "pane-released"}); }

void send_keys(const TmuxSession& session, const std::string& keys, bool literal) {
    if (literal)
        tmux(session, {"send-keys", "-l", keys});
    else
        tmux(session, {"send-keys", keys});
}

std::vector<std::string> wait_for_screen(const TmuxSession& session, const std::vector<std::string>& expected,
                                         std::chrono::seconds deadline) {
    std::vector<std::string> screen;
    const auto height = static_cast<int>(expected.size() > 25 ? expected.size() : 25);
    poll_until(
        deadline,
        [&] {
            screen = padded(capture_screen(session), height);
            return screen == padded(expected, height);
        },
        tmux_pause);
    return screen;
}

bool wait_for_text(const TmuxSession& session, const std::string& text, std::chrono::seconds deadline) {
    return poll_until(
        deadline,
        [&] {
            for (const auto& line : capture_screen(session))
                if (line.find(text) != std::string::npos) return true;
            return false;
        },
        tmux_pause);
}

std::optional<int> wait_for_exit(const TmuxSession& session, std::chrono::seconds deadline) {
    int status = 0;
    const bool ended = poll_until(
        deadline,
        [&] {
            const std::string text =
                tmux(session,
                     {"display-message", "-p", "#{pane_dead} s#{pane_dead_status} k#{pane_dead_signal} p#{pane_pid}"});
            int dead = 0;
            if (std::sscanf(text.c_str(), "%d s%d", &dead, &status) == 2 && dead == 1) return true;
            if (dead != 1) return false;
            int signal_number = 0;
            const std::size_t signal_at = text.find(" k");
            if (signal_at != std::string::npos && std::sscanf(text.c_str() + signal_at, " k%d", &signal_number) == 1) {
                status = 128 + signal_number;
                return true;
            }
            // A pane whose terminal closed before its process ended is dead with neither: tmux then learns
            // the status only from a SIGCHLD, which it can miss when several children end at once (wine's
            // do). The kernel keeps the status of the unreaped process.
            const std::size_t pid_at = text.find(" p");
            if (pid_at == std::string::npos) return false;
            const std::optional<int> unreaped = status_of_unreaped(std::atoi(text.c_str() + pid_at + 2));
            if (unreaped) status = *unreaped;
            return unreaped.has_value();
        },
        tmux_pause);
    if (!ended) return std::nullopt;
    return status;
}

ShownScreen wait_for_screen_and_cursor(const TmuxSession& session, const std::vector<std::string>& expected,
                                       std::pair<int, int> cursor, std::chrono::seconds deadline) {
    const auto height = static_cast<int>(expected.size() > 25 ? expected.size() : 25);
    ShownScreen shown;
    poll_until(
        deadline,
        [&] {
            shown.screen = padded(capture_screen(session), height);
            shown.cursor = cursor_position(session);
            return shown.screen == padded(expected, height) && shown.cursor == cursor;
        },
        tmux_pause);
    return shown;
}

EnterRun press_enter_when_shown(const TmuxSession& session, const std::vector<std::string>& expected,
                                std::pair<int, int> cursor, std::chrono::seconds deadline) {
    // The cursor may still move after the last character arrives, so the wait is for both.
    const ShownScreen shown = wait_for_screen_and_cursor(session, expected, cursor, deadline);
    EnterRun run;
    run.screen = shown.screen;
    run.cursor = shown.cursor;
    send_keys(session, "Enter");
    run.exit_status = wait_for_exit(session, deadline);
    run.left = capture_all(session);
    return run;
}

std::string pane_terminal(const TmuxSession& session) {
    std::string terminal = tmux(session, {"display-message", "-p", "#{pane_tty}"});
    while (!terminal.empty() && terminal.back() == '\n') terminal.pop_back();
    return terminal;
}

std::string terminal_settings(const TmuxSession& session) {
    Launch stty;
    stty.program = "stty";
    stty.arguments = {"-g", "-F", pane_terminal(session)};
    stty.input = Stream::null;
    stty.error = Stream::null;
    return run_program(stty).output;
}

void resize_pane(const TmuxSession& session, int width, int height) {
    tmux(session, {"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

void resize_pane_blanking(const TmuxSession& session, const std::vector<std::pair<int, int>>& sizes) {
    // One command line of tmux's, its commands run back to back: what the program writes in answer to
    // any of the sizes is read only after the last. send-keys -R resets the pane's terminal, which
    // blanks it.
    std::vector<std::string> commands;
    for (const auto& [width, height] : sizes) {
        for (const std::string& word : {std::string("resize-window"), std::string("-x"), std::to_string(width),
                                        std::string("-y"), std::to_string(height), std::string(";")})
            commands.push_back(word);
    }
    commands.emplace_back("send-keys");
    commands.emplace_back("-R");
    tmux(session, commands);
}

void copy_output(const TmuxSession& session, const std::string& path) {
    if (path.empty())
        tmux(session, {"pipe-pane"});
    else
        tmux(session, {"pipe-pane", "-o", "cat >> '" + path + "'"});
}

namespace {

std::string environment_or(const char* name, const std::string& otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != 0 ? std::string(value) : otherwise;
}

}  // namespace

std::string program_path(const std::string& name, const std::string& directory) {
    const std::string folder = directory.empty() ? environment_or("TEST_PROGRAM_DIR", PROGRAM_DIR) : directory;
    return folder + "/" + name + environment_or("TEST_PROGRAM_SUFFIX", "");
}

std::string program_command(const std::string& name, const std::string& directory) {
    const std::string runner = environment_or("TEST_PROGRAM_RUNNER", "");
    return (runner.empty() ? "" : runner + " ") + "'" + program_path(name, directory) + "'";
}
