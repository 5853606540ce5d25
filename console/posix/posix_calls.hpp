// posix_calls.hpp: the POSIX calls below the POSIX platform's entries (modes, signals, the wait with a
// signal mask, limits, the alternate signal stack), as one record of plain function pointers, so that a
// test can stand in for them as it does for the platform record's own entries. The table is the POSIX
// files' alone: console/posix/ and the in-memory console of the tests include this header, no shared
// file does. The functions are those of POSIX, one to one, except where a comment says what is put
// together.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <termios.h>

namespace console_internal {

struct PosixCalls {
    // Waits until one of `fds` is ready or `timeout_ms` passed (-1: no limit), with `mask` as the signal
    // mask during the wait only (null: the mask in force). Returns as poll() does.
    int (*wait)(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t* mask);
    int (*get_modes)(int fd, termios* modes);
    int (*set_modes)(int fd, int when, const termios* modes);
    int (*signal_action)(int signal_number, const struct sigaction* action, struct sigaction* previous);
    int (*signal_mask)(int how, const sigset_t* set, sigset_t* previous);
    int (*raise_signal)(int signal_number);
    int (*get_limit)(int resource, rlimit* limit);
    int (*set_limit)(int resource, const rlimit* limit);
    int (*alternate_stack)(const stack_t* stack, stack_t* previous);
    // 1 when `fd` is the caller's controlling terminal (tcgetsid(fd) is the caller's session), else 0.
    int (*own_terminal)(int fd);
    // 1 when the caller's process group is the foreground group of its terminal `fd`, 0 when it is in
    // the background, -1 when `fd` is not its controlling terminal.
    int (*in_foreground)(int fd);
    int (*signal_own_group)(int signal_number);  // kill(0, signal_number)
};

// The system's own calls, and the table the POSIX platform calls through (the system's unless a test
// put its own in place), both constant-initialised (platform.cpp).
extern const PosixCalls native_posix_calls;
extern PosixCalls posix_calls;

}  // namespace console_internal
