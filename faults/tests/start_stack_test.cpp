// A stack that runs out at the very start of a program: under a small stack limit, set by the parent
// before exec, a large environment leaves the program little stack from its first instruction on. The
// kernel places the stack at a random offset, so the same size may end either way from one run to the
// next; every run must end in one of three ways: status 0, the 202 stop with its report, or a death
// in the C runtime's own start, before the program made its first system call of its own. The first
// of those is the stack guard's (sigaltstack, console.cpp's start_console): the test traces the
// program (ptrace) and tells the third way by its absence.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr rlim_t stack_limit = rlim_t{32} * 1024;

struct StartEnd {
    bool exited = false;   // else ended by a signal
    int status = 0;        // the exit status, or the signal
    bool guarded = false;  // the program's own start was reached: it set its stack guard up
    std::string error_report;
    std::string failure;  // why the run could not be made or watched to its end, "" when it was
};

// How long one traced run may take; it takes milliseconds.
constexpr std::chrono::seconds run_deadline{10};

// waitpid for the traced child, but only until `until`: a child that neither stops nor ends by then is
// killed (and reaped), and false returned.
bool wait_traced(pid_t child, int& status, std::chrono::steady_clock::time_point until) {
    for (;;) {
        const pid_t got = waitpid(child, &status, WNOHANG);
        if (got == child) return true;
        if (got < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
}

// Runs `program` with standard input and output /dev/null and one variable of `size` bytes in its
// environment, under the small stack limit, traced.
StartEnd run_traced(const char* program, std::size_t size) {
    StartEnd end;
    int report[2];
    if (pipe(report) != 0) {
        end.failure = std::string("no pipe for standard error: ") + std::strerror(errno);
        return end;
    }
    std::string variable = "FILLER=" + std::string(size, 'x');
    char* const arguments[] = {const_cast<char*>("sortsearch"), nullptr};
    char* const environment[] = {const_cast<char*>("LANG=C.UTF-8"), variable.data(), nullptr};
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(report[1], 2);
        const rlimit limit{stack_limit, stack_limit};
        setrlimit(RLIMIT_STACK, &limit);
        ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
        execve(program, arguments, environment);
        _exit(127);
    }
    close(report[1]);
    if (child < 0) {
        end.failure = std::string("no fork: ") + std::strerror(errno);
        close(report[0]);
        return end;
    }
    const auto until = std::chrono::steady_clock::now() + run_deadline;
    int status = 0;
    if (!wait_traced(child, status, until) || !WIFSTOPPED(status)) {
        end.failure = "the program never stopped at its exec: " +
                      (WIFEXITED(status) ? "it exited with " + std::to_string(WEXITSTATUS(status))
                                         : "wait status " + std::to_string(status));
        close(report[0]);
        return end;
    }
    ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL);
    int delivered = 0;
    for (;;) {
        // NOLINTNEXTLINE(performance-no-int-to-ptr): ptrace takes the signal to deliver as its data
        ptrace(PTRACE_SYSCALL, child, nullptr, reinterpret_cast<void*>(static_cast<long>(delivered)));
        delivered = 0;
        if (!wait_traced(child, status, until)) {
            end.failure = "no end within " + std::to_string(run_deadline.count()) + " s: killed";
            break;
        }
        if (WIFEXITED(status) || WIFSIGNALED(status)) break;
        if (WSTOPSIG(status) == (SIGTRAP | 0x80)) {
            __ptrace_syscall_info info{};
            // NOLINTNEXTLINE(performance-no-int-to-ptr): ptrace takes the record's size as its address
            if (ptrace(PTRACE_GET_SYSCALL_INFO, child, reinterpret_cast<void*>(sizeof info), &info) > 0 &&
                info.op == PTRACE_SYSCALL_INFO_ENTRY && info.entry.nr == SYS_sigaltstack)
                end.guarded = true;
        } else {
            delivered = WSTOPSIG(status);  // a signal for the program: passed on
        }
    }
    end.exited = WIFEXITED(status);
    end.status = end.exited ? WEXITSTATUS(status) : WTERMSIG(status);
    char buffer[512];
    for (ssize_t got; (got = read(report[0], buffer, sizeof buffer)) > 0;)
        end.error_report.append(buffer, static_cast<std::size_t>(got));
    close(report[0]);
    return end;
}

TEST(StartStack, EverySizeOfTheEnvironmentEndsNormallyInTheReportOrBeforeTheProgramBegan) {
    int normal = 0;
    int reported = 0;
    int before_start = 0;
    for (std::size_t size = 20000; size <= 31200; size += 160) {
        const StartEnd end = run_traced(START_STACK_PROGRAM, size);
        const std::string place = "environment of " + std::to_string(size) + " bytes";
        ASSERT_EQ(end.failure, "") << place;
        if (end.exited && end.status == 0) {
            ++normal;
        } else if (end.exited && end.status == 202) {
            EXPECT_EQ(end.error_report.rfind("Runtime error 202 at sortsearch", 0), 0u)
                << place << ": " << end.error_report;
            ++reported;
        } else {
            EXPECT_FALSE(end.guarded) << place << ": " << (end.exited ? "status " : "signal ") << end.status
                                      << " after the program's own start, with \"" << end.error_report
                                      << "\" on standard error";
            EXPECT_TRUE(end.error_report.empty()) << place;
            ++before_start;
        }
    }
    // The search must reach the edge at all: some sizes leave room enough and some do not.
    EXPECT_GT(normal, 0);
    EXPECT_GT(reported + before_start, 0);
    RecordProperty("normal", normal);
    RecordProperty("reported", reported);
    RecordProperty("before_start", before_start);
}

}  // namespace
