// system.hpp: the one seam between the console and the platform it runs on.
//
// Every call the shared layers (output, input, the failure stop, the public operations) make to the
// system goes through `system_calls`, a record of plain function pointers that starts as
// `platform_system`: POSIX, Windows or a web page, chosen by the build (console/posix/, console/windows/,
// console/web/). A test puts its own record in place to stand in for any call: a write that fails on the
// N-th try, reads from a script, an exit that unwinds instead of ending the process.
//
// Descriptors are 0, 1 and 2, standard input, output and error, on every platform. A call that fails
// returns -1 with errno set to the C library's error number (28 a full device, 9 a closed descriptor,
// 32 a vanished reader, 5 an input/output error), whatever the platform's own code was, so that a
// program's exit status means the same everywhere. Every entry is safe to call from a signal handler
// except `load_address` and `program_name`, which are read once at start.
#pragma once

#ifndef CONSOLE_LAYERS
#error "a layer of the console, private to it: a program includes console/console.hpp"
#endif

#include <errno.h>

#include <cstddef>
#include <cstdint>

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

struct System {
    std::ptrdiff_t (*read)(int fd, void* data, std::size_t count);
    std::ptrdiff_t (*write)(int fd, const void* data, std::size_t count);
    int (*wait_writable)(int fd);  // after a write that would block (EAGAIN): until it can go on
    int (*is_terminal)(int fd);    // 1 for a terminal (a console window), else 0
    int (*stream_flags)(int fd);   // -1 with EBADF for a descriptor that is not open
    int (*discard_input)(int fd);  // drops what was typed and not yet read
    int (*window_size)(int fd, int* columns, int* lines);  // 0, or -1 when not known
    std::uintptr_t (*load_address)();                      // where the program's own code is loaded (0 where not known)
    const char* (*program_name)();                         // the name the program was started by, without its directory
    void (*exit)(int status);                              // ends the process at once; never returns
};

extern const System platform_system;
extern System system_calls;

// Ends the process through the seam.
[[noreturn]] inline void system_exit(int status) {
    system_calls.exit(status);
    __builtin_unreachable();
}

// Makes `call` again for as long as a signal interrupts it: a stop and continue, a resize or a noted
// Ctrl+C is never the failure of a call. The one place that rule is written; the waits, which a noted
// signal must end, are the only calls that do not go through it.
template <typename Call>
auto retry_interrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (result != -1 || errno != EINTR) return result;
    }
}

// Writes all of `data` to `fd` through the seam: through short writes and interruptions, and waiting
// while a descriptor left non-blocking by another program is full (EAGAIN). Returns 0, or the error
// number of the write that failed (EIO for one that took nothing).
inline int write_whole(int fd, const char* data, int count) {
    while (count > 0) {
        const std::ptrdiff_t done =
            retry_interrupted([&] { return system_calls.write(fd, data, static_cast<std::size_t>(count)); });
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (system_calls.wait_writable(fd) < 0) return errno;
            continue;
        }
        if (done < 0) return errno;
        if (done == 0) return EIO;
        data += done;
        count -= static_cast<int>(done);
    }
    return 0;
}
