#include "testsupport/process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <sstream>
#include <stdexcept>
#include <system_error>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

void close_if_open(int& fd) {
    if (fd >= 0) close(fd);
    fd = -1;
}

// Reads what is there now from `fd` into `into`; false once the other side has closed.
bool read_available(int& fd, std::string& into) {
    char buffer[8192];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    if (got > 0) {
        into.append(buffer, static_cast<std::size_t>(got));
        return true;
    }
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
    close_if_open(fd);
    return false;
}

// Waits up to `wait` for output on any open stream and collects it; true if something came.
bool collect(Running& running, int wait_ms) {
    pollfd ready[3];
    int* fds[3] = {&running.terminal, &running.output_pipe, &running.error_pipe};
    std::string* into[3] = {&running.output, &running.output, &running.error};
    int count = 0;
    int which[3];
    for (int i = 0; i < 3; ++i) {
        if (*fds[i] < 0) continue;
        ready[count] = {*fds[i], POLLIN, 0};
        which[count++] = i;
    }
    if (count == 0) return false;
    if (poll(ready, static_cast<nfds_t>(count), wait_ms) <= 0) return false;
    bool got = false;
    for (int i = 0; i < count; ++i) {
        if (ready[i].revents == 0) continue;
        const std::size_t before = into[which[i]]->size();
        read_available(*fds[which[i]], *into[which[i]]);
        got = got || into[which[i]]->size() > before;
    }
    return got;
}

[[noreturn]] void child_fails(const char* what) {
    const std::string message = std::string("cannot start the program: ") + what + "\n";
    (void)!write(STDERR_FILENO, message.data(), message.size());
    _exit(126);
}

void move_to(int fd, int target) {
    if (fd == target) {
        fcntl(fd, F_SETFD, 0);
        return;
    }
    if (dup2(fd, target) < 0) child_fails("dup2");
}

// In the child: puts the stream in place as descriptor `target`.
void arrange(Stream stream, int target, int pipe_end, int slave, int given) {
    switch (stream) {
    case Stream::pipe:
    case Stream::broken_pipe: move_to(pipe_end, target); break;
    case Stream::terminal: move_to(slave, target); break;
    case Stream::given:
        if (given < 0) child_fails("no descriptor given");
        move_to(given, target);
        break;
    case Stream::closed: close(target); break;
    case Stream::null:
    case Stream::full: {
        const int fd = open(stream == Stream::null ? "/dev/null" : "/dev/full", target == 0 ? O_RDONLY : O_WRONLY);
        if (fd < 0) child_fails("open");
        move_to(fd, target);
        if (fd != target) close(fd);
        break;
    }
    }
}

}  // namespace

Running start_program(const Launch& launch) {
    Running running;
    const bool terminal = launch.input == Stream::terminal || launch.output == Stream::terminal;
    if (terminal) {
        winsize size{};
        size.ws_col = static_cast<unsigned short>(launch.width);
        size.ws_row = static_cast<unsigned short>(launch.height);
        if (openpty(&running.terminal, &running.terminal_slave, nullptr, nullptr, &size) != 0)
            throw std::runtime_error("openpty");
        fcntl(running.terminal, F_SETFD, FD_CLOEXEC);
        fcntl(running.terminal_slave, F_SETFD, FD_CLOEXEC);
        tcgetattr(running.terminal_slave, &running.outcome.before);
        running.outcome.has_terminal = true;
    }
    int input_pipe[2] = {-1, -1};
    int output_pipe[2] = {-1, -1};
    int error_pipe[2] = {-1, -1};
    if (launch.input == Stream::pipe && pipe2(input_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if ((launch.output == Stream::pipe || launch.output == Stream::broken_pipe) && pipe2(output_pipe, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");
    if (launch.error == Stream::pipe && pipe2(error_pipe, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    // Closed by a successful exec; a failed one writes its error number into it instead.
    int exec_failure[2] = {-1, -1};
    if (pipe2(exec_failure, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    if (launch.output == Stream::broken_pipe) close_if_open(output_pipe[0]);  // the reader is gone at once

    std::vector<std::string> arguments = {launch.program};
    arguments.insert(arguments.end(), launch.arguments.begin(), launch.arguments.end());
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) environment.emplace_back(*variable);
    environment.insert(environment.end(), launch.environment.begin(), launch.environment.end());
    std::vector<char*> envp;
    envp.reserve(environment.size() + 1);
    for (auto& variable : environment) envp.push_back(variable.data());
    envp.push_back(nullptr);

    running.started = Clock::now();
    running.pid = fork();
    if (running.pid < 0) throw std::runtime_error("fork");
    if (running.pid == 0) {
        setsid();
        if (terminal && ioctl(running.terminal_slave, TIOCSCTTY, 0) != 0) child_fails("controlling terminal");
        // Output first: standard input may be closed, and a descriptor opened then would take its place.
        arrange(launch.output, STDOUT_FILENO, output_pipe[1], running.terminal_slave, launch.given_output);
        arrange(launch.error, STDERR_FILENO, error_pipe[1], running.terminal_slave, launch.given_error);
        arrange(launch.input, STDIN_FILENO, input_pipe[0], running.terminal_slave, launch.given_input);
        if (launch.address_space_limit > 0) {
            const rlimit limit{static_cast<rlim_t>(launch.address_space_limit),
                               static_cast<rlim_t>(launch.address_space_limit)};
            setrlimit(RLIMIT_AS, &limit);
        }
        if (launch.stack_limit > 0) {
            const rlimit limit{static_cast<rlim_t>(launch.stack_limit), static_cast<rlim_t>(launch.stack_limit)};
            setrlimit(RLIMIT_STACK, &limit);
        }
        const rlimit no_core{0, 0};
        setrlimit(RLIMIT_CORE, &no_core);
        sigset_t blocked;
        sigemptyset(&blocked);
        if (launch.hangup_blocked) sigaddset(&blocked, SIGHUP);
        sigprocmask(SIG_SETMASK, &blocked, nullptr);
        for (int signal_number : {SIGINT, SIGQUIT, SIGPIPE, SIGTERM, SIGHUP, SIGTSTP}) signal(signal_number, SIG_DFL);
        if (launch.program.find('/') == std::string::npos)
            execvpe(argv[0], argv.data(), envp.data());
        else
            execve(argv[0], argv.data(), envp.data());
        const int error = errno;
        (void)!write(exec_failure[1], &error, sizeof error);
        _exit(127);
    }
    close_if_open(exec_failure[1]);
    int exec_error = 0;
    ssize_t got = 0;
    do got = read(exec_failure[0], &exec_error, sizeof exec_error);
    while (got < 0 && errno == EINTR);
    close_if_open(exec_failure[0]);
    if (got == static_cast<ssize_t>(sizeof exec_error)) {
        waitpid(running.pid, nullptr, 0);
        for (int* fd : {&input_pipe[0], &input_pipe[1], &output_pipe[0], &output_pipe[1], &error_pipe[0],
                        &error_pipe[1], &running.terminal, &running.terminal_slave})
            close_if_open(*fd);
        throw std::system_error(exec_error, std::generic_category(), "cannot run " + launch.program);
    }
    close_if_open(input_pipe[0]);
    close_if_open(output_pipe[1]);
    close_if_open(error_pipe[1]);
    running.output_pipe = output_pipe[0];
    running.error_pipe = error_pipe[0];
    if (input_pipe[1] >= 0) {
        // Written from the start, so larger than a pipe holds only with care: the tests keep it small.
        signal(SIGPIPE, SIG_IGN);
        std::size_t done = 0;
        while (done < launch.input_bytes.size()) {
            const ssize_t wrote =
                write(input_pipe[1], launch.input_bytes.data() + done, launch.input_bytes.size() - done);
            if (wrote <= 0) break;
            done += static_cast<std::size_t>(wrote);
        }
        close_if_open(input_pipe[1]);
    }
    return running;
}

void type_keys(Running& running, std::string_view bytes) {
    std::size_t done = 0;
    while (done < bytes.size() && running.terminal >= 0) {
        const ssize_t wrote = write(running.terminal, bytes.data() + done, bytes.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0 && errno == EAGAIN) {
            collect(running, 10);
            continue;
        }
        if (wrote <= 0) return;
        done += static_cast<std::size_t>(wrote);
    }
}

bool wait_for_output(Running& running, std::string_view text, std::chrono::milliseconds deadline, std::size_t from) {
    const auto until = Clock::now() + deadline;
    for (;;) {
        if (running.output.size() > from && running.output.find(text, from) != std::string::npos) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
        if (left <= 0) return false;
        if (!collect(running, static_cast<int>(left < 50 ? left : 50)) && running.terminal < 0 &&
            running.output_pipe < 0)
            return running.output.find(text, from) != std::string::npos;
    }
}

void hang_up(Running& running) {
    close_if_open(running.terminal);
    close_if_open(running.terminal_slave);
    running.outcome.has_terminal = false;  // nothing is left to restore
}

Outcome finish_program(Running& running, std::chrono::milliseconds deadline) {
    Outcome& outcome = running.outcome;
    const auto until = Clock::now() + deadline;
    int status = 0;
    rusage usage{};
    bool ended = false;
    while (!ended) {
        const pid_t done = wait4(running.pid, &status, WNOHANG, &usage);
        if (done == running.pid) {
            ended = true;
            break;
        }
        if (Clock::now() > until) break;
        if (!collect(running, 10)) usleep(1000);
    }
    outcome.seconds = std::chrono::duration<double>(Clock::now() - running.started).count();
    if (!ended) {
        kill(running.pid, SIGKILL);
        wait4(running.pid, &status, 0, &usage);
    }
    outcome.finished = ended;
    if (WIFEXITED(status)) outcome.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) outcome.signal = WTERMSIG(status);
    outcome.cpu_seconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                          static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    // The pipes end when the program has gone; the terminal's last bytes may still be on their way.
    while (running.output_pipe >= 0 || running.error_pipe >= 0 || running.terminal >= 0) {
        if (!collect(running, running.output_pipe >= 0 || running.error_pipe >= 0 ? 1000 : 30)) break;
    }
    if (running.terminal_slave >= 0) {
        tcgetattr(running.terminal_slave, &outcome.after);
        ioctl(running.terminal_slave, FIONREAD, &outcome.input_left);
    }
    close_if_open(running.terminal);
    close_if_open(running.terminal_slave);
    close_if_open(running.output_pipe);
    close_if_open(running.error_pipe);
    outcome.output = running.output;
    outcome.error = running.error;
    return outcome;
}

Outcome run_program(const Launch& launch, std::chrono::milliseconds deadline) {
    Running running = start_program(launch);
    return finish_program(running, deadline);
}

bool same_settings(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

std::string describe(const Outcome& outcome) {
    std::ostringstream text;
    text << (outcome.finished ? "ended" : "DID NOT END") << ", status " << outcome.exit_status << ", signal "
         << outcome.signal << ", " << outcome.seconds << " s, cpu " << outcome.cpu_seconds << " s, stderr \""
         << outcome.error << "\", " << outcome.output.size() << " output bytes";
    return text.str();
}
