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
#include <utility>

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

// The pipes of a start: each pair is (read end, write end), -1 where the launch needs none.
struct Pipes {
    int input[2] = {-1, -1};
    int output[2] = {-1, -1};
    int error[2] = {-1, -1};
    int exec_failure[2] = {-1, -1};  // closed by a successful exec; a failed one writes its errno into it

    Pipes() = default;
    Pipes(const Pipes&) = delete;
    Pipes& operator=(const Pipes&) = delete;
    ~Pipes() {
        for (int* pair : {input, output, error, exec_failure}) {
            close_if_open(pair[0]);
            close_if_open(pair[1]);
        }
    }
};

void open_pipe(int (&pair)[2]) {
    if (pipe2(pair, O_CLOEXEC) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
}

void open_pipes(const Launch& launch, Pipes& pipes) {
    if (launch.input == Stream::pipe) open_pipe(pipes.input);
    if (launch.output == Stream::pipe || launch.output == Stream::broken_pipe) open_pipe(pipes.output);
    if (launch.error == Stream::pipe) open_pipe(pipes.error);
    open_pipe(pipes.exec_failure);
    if (launch.output == Stream::broken_pipe) close_if_open(pipes.output[0]);  // the reader is gone at once
}

// A new pseudo-terminal of the launch's size, its settings noted as they are before the start.
void open_terminal(const Launch& launch, Running& running) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(launch.width);
    size.ws_row = static_cast<unsigned short>(launch.height);
    if (openpty(&running.terminal, &running.terminal_slave, nullptr, nullptr, &size) != 0)
        throw std::system_error(errno, std::generic_category(), "openpty");
    fcntl(running.terminal, F_SETFD, FD_CLOEXEC);
    fcntl(running.terminal_slave, F_SETFD, FD_CLOEXEC);
    tcgetattr(running.terminal_slave, &running.outcome.before);
    running.outcome.has_terminal = true;
}

// The arguments and the environment as exec takes them, made before the fork so that the child only
// arranges its descriptors and calls exec.
struct ExecStrings {
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::vector<char*> argv;
    std::vector<char*> envp;
};

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (auto& text : strings) pointers.push_back(text.data());
    pointers.push_back(nullptr);
    return pointers;
}

void make_exec_strings(const Launch& launch, ExecStrings& strings) {
    strings.arguments = {launch.program};
    strings.arguments.insert(strings.arguments.end(), launch.arguments.begin(), launch.arguments.end());
    for (char** variable = environ; *variable != nullptr; ++variable) strings.environment.emplace_back(*variable);
    strings.environment.insert(strings.environment.end(), launch.environment.begin(), launch.environment.end());
    strings.argv = pointers_to(strings.arguments);
    strings.envp = pointers_to(strings.environment);
}

// In the child: the limits and the signal dispositions and mask the launch asks for, no core dumps.
void set_limits_and_signals(const Launch& launch) {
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
}

// In the child: a session of its own (with the terminal as its controlling one), the streams in place,
// then the program; a failed exec reports its error number through the pipe.
[[noreturn]] void become_program(const Launch& launch, const Running& running, const Pipes& pipes,
                                 ExecStrings& strings) {
    setsid();
    if (running.terminal_slave >= 0 && ioctl(running.terminal_slave, TIOCSCTTY, 0) != 0)
        child_fails("controlling terminal");
    // Output first: standard input may be closed, and a descriptor opened then would take its place.
    arrange(launch.output, STDOUT_FILENO, pipes.output[1], running.terminal_slave, launch.given_output);
    arrange(launch.error, STDERR_FILENO, pipes.error[1], running.terminal_slave, launch.given_error);
    arrange(launch.input, STDIN_FILENO, pipes.input[0], running.terminal_slave, launch.given_input);
    set_limits_and_signals(launch);
    if (launch.program.find('/') == std::string::npos)
        execvpe(strings.argv[0], strings.argv.data(), strings.envp.data());
    else
        execve(strings.argv[0], strings.argv.data(), strings.envp.data());
    const int error = errno;
    (void)!write(pipes.exec_failure[1], &error, sizeof error);
    _exit(127);
}

// In the parent: 0 once the child's exec has succeeded, or the error number of the exec that failed.
int exec_error(Pipes& pipes) {
    close_if_open(pipes.exec_failure[1]);
    int error = 0;
    ssize_t got = 0;
    do got = read(pipes.exec_failure[0], &error, sizeof error);
    while (got < 0 && errno == EINTR);
    close_if_open(pipes.exec_failure[0]);
    return got == static_cast<ssize_t>(sizeof error) ? error : 0;
}

// Writes the launch's input bytes into the input pipe and closes it: the program reads them, then the
// end of its input. Written from the start, so more than a pipe holds only with care: the tests keep
// it small.
void feed_input(const std::string& bytes, int& fd) {
    signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
        if (wrote <= 0) break;
        done += static_cast<std::size_t>(wrote);
    }
    close_if_open(fd);
}

}  // namespace

Running start_program(const Launch& launch) {
    Running running;
    if (launch.input == Stream::terminal || launch.output == Stream::terminal) open_terminal(launch, running);
    Pipes pipes;
    open_pipes(launch, pipes);
    ExecStrings strings;
    make_exec_strings(launch, strings);

    running.started = Clock::now();
    running.pid = fork();
    if (running.pid < 0) {
        close_if_open(running.terminal);
        close_if_open(running.terminal_slave);
        throw std::system_error(errno, std::generic_category(), "fork");
    }
    if (running.pid == 0) become_program(launch, running, pipes, strings);

    if (const int error = exec_error(pipes); error != 0) {
        waitpid(running.pid, nullptr, 0);
        close_if_open(running.terminal);
        close_if_open(running.terminal_slave);
        throw std::system_error(error, std::generic_category(), "cannot run " + launch.program);
    }
    // The child's ends go; the test keeps its own.
    close_if_open(pipes.input[0]);
    close_if_open(pipes.output[1]);
    close_if_open(pipes.error[1]);
    std::swap(running.output_pipe, pipes.output[0]);
    std::swap(running.error_pipe, pipes.error[0]);
    if (pipes.input[1] >= 0) feed_input(launch.input_bytes, pipes.input[1]);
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
