// posix_calls.hpp: the POSIX calls below the POSIX platform's entries (modes, signals, the wait with a
// signal mask, limits, the alternate signal stack, the terminal's queue of unread keys), as one record
// of plain function pointers, so that a test can stand in for them as it does for the platform record's
// own entries; and the put-back of Ctrl+Z's handler, which a stand-in's stop takes as the handler does.
// The table is the POSIX files' alone: console/posix/ and the in-memory console of the tests include
// this header, no shared file does. The functions are those of POSIX, one to one, except where a
// comment says what is put together.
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
    int (*flush)(int fd, int queue);             // tcflush
};

// The system's own calls, and the table the POSIX platform calls through (the system's unless a test
// put its own in place), both constant-initialised (platform.cpp).
extern const PosixCalls native_posix_calls;
extern PosixCalls posix_calls;

// What Ctrl+Z's handler does before the stop: the saved modes back, as restore_terminal puts them,
// but the keys typed and not yet read kept, for the program once it is continued. A stand-in's stop
// does it as the handler does.
void restore_terminal_for_stop();

}  // namespace console_internal
