// system.hpp: the one seam between the console and the operating system.
//
// Every call the console makes to the system goes through `system_calls`, a record of plain function
// pointers that starts as `posix_system`. A test puts its own record in place to stand in for any call:
// a write that fails on the N-th try, reads from a script, an exit that unwinds instead of ending the
// process. Nothing here keeps state; the functions are those of POSIX, one to one, except where a
// comment says what is put together. Every entry is safe to call from a signal handler except
// `load_address` and `program_name`, which are read once at start.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <cstddef>
#include <cstdint>

struct System {
    ssize_t (*read)(int fd, void* data, std::size_t count);
    ssize_t (*write)(int fd, const void* data, std::size_t count);
    // Waits until one of `fds` is ready or `timeout_ms` passed (-1: no limit), with `mask` as the signal
    // mask during the wait only (null: the mask in force). Returns as poll() does.
    int (*wait)(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t* mask);
    int (*is_terminal)(int fd);
    int (*stream_flags)(int fd);  // fcntl(fd, F_GETFL): -1 with EBADF for a closed descriptor
    int (*get_modes)(int fd, termios* modes);
    int (*set_modes)(int fd, int when, const termios* modes);
    int (*discard_input)(int fd);                          // tcflush(fd, TCIFLUSH)
    int (*window_size)(int fd, int* columns, int* lines);  // TIOCGWINSZ: 0, or -1 when not known
    int (*signal_action)(int signal_number, const struct sigaction* action, struct sigaction* previous);
    int (*signal_mask)(int how, const sigset_t* set, sigset_t* previous);
    int (*raise_signal)(int signal_number);
    pid_t (*process_id)();
    int (*get_limit)(int resource, rlimit* limit);
    int (*set_limit)(int resource, const rlimit* limit);
    int (*alternate_stack)(const stack_t* stack, stack_t* previous);
    std::uintptr_t (*load_address)();  // where the program's own code is loaded (0 where not known)
    const char* (*program_name)();     // the name the program was started by, without its directory
    void (*exit)(int status);          // ends the process at once; never returns
};

extern const System posix_system;
extern System system_calls;

// Ends the process through the seam.
[[noreturn]] inline void system_exit(int status) {
    system_calls.exit(status);
    __builtin_unreachable();
}
