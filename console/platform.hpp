// platform.hpp: the one seam between the console and the platform it runs on.
//
// Everything that differs from one platform to another is an entry of one record, `Platform`: the
// streams (read, write, is it open, is it a terminal, the window's size), how the screen operations
// reach a terminal, the terminal's modes, the signals (or console events) the console answers and the
// wait for input, and the process (the stack guard, the program's name and load address, the exit).
// Each platform gives one such record, `native_platform` (console/posix/, console/windows/,
// console/web/, chosen by the build), and the console makes every call through `platform`, which
// starts as it. What a platform's code calls below its entries (POSIX's system calls, the Windows
// console's calls) is a table private to that platform's folder, where a test can stand in for it too;
// no shared file sees it. What is the same on every platform (the signal notes, the look at them
// before a wait or a read, the key policy) is written once above the seam (input.cpp, console.cpp). A
// test puts a record of its own in place to stand in for any call: a write that fails on the N-th try,
// reads from a script, an exit that unwinds instead of ending the process.
//
// Descriptors are 0, 1 and 2, standard input, output and error, on every platform. A call that fails
// returns -1 with errno set to the C library's error number (28 a full device, 9 a closed descriptor,
// 32 a vanished reader, 5 an input/output error), whatever the platform's own code was, so that a
// program's exit status means the same everywhere. Every entry is safe to call from a signal handler
// except `load_address` and `program_name`, which are read once at start.
//
// Modes: the modes of standard input and output found at start are saved once and put back on every
// way out: the normal end, a failure stop, Ctrl+C, a signal that ends the program, a stop by Ctrl+Z
// (and the program mode again after it). At every way out but a stop, what the keyboard still holds
// for the program goes with them (only from a terminal whose modes were saved, and on POSIX while the
// program is in its foreground): the rest of a paste would be read by the shell next and its lines run
// as commands. Keys typed ahead of a stop stay for the program once continued. The program mode sets
// every setting the console relies on, whatever the terminal was left in: keys one at a time without
// echo, Ctrl+C, Ctrl+\ and Ctrl+Z signalling where the terminal is the program's own, typed bytes
// unchanged (no bit stripping, case or CR/NL mapping), no output processing.
//
// Signals: Ctrl+C, a continue after a stop and a window resize are only noted, in `signal_notes`, and
// acted on by the console's next operation. Where Ctrl+C is not a signal but a byte among the keys,
// `break_key` names that byte and the input layer notes it in the same way. Everything else that would
// end the program puts the terminal back first; a vanished reader or a file-size limit is a failed
// write, not an end by a signal.
//
// The stack guard: running out of stack is caught by the platform and ends in the failure stop's 202
// report (stack_overflow_stop, failure.hpp).
#pragma once

#include <errno.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "console/keys.hpp"
#include "console/screen_operations.hpp"

namespace console_internal {

inline constexpr int standard_input = 0;
inline constexpr int standard_output = 1;
inline constexpr int standard_error = 2;

struct Platform {
    // ---- Streams
    std::ptrdiff_t (*read)(int fd, void* data, std::size_t count);
    // Where a terminal's keys come as key events, not as bytes (the Windows console): reads those
    // waiting on `fd`, at most `count`, into `keys` as their codes (KeyPress, keys.hpp). Returns how
    // many, or -1 with errno (EAGAIN when none typed anything). Null where keys are bytes, for `read`.
    int (*read_key_events)(int fd, KeyPress* keys, int count);
    std::ptrdiff_t (*write)(int fd, const void* data, std::size_t count);
    // After a write that could take nothing for now (EAGAIN, a descriptor another program left
    // non-blocking): waits until `fd` can take more; a signal may end it first (-1 with errno EINTR).
    // Where a write always waits by itself, at once 0.
    int (*wait_for_room)(int fd);
    int (*is_terminal)(int fd);                            // 1 for a terminal (a console window), else 0
    int (*is_open)(int fd);                                // 1, or 0 with errno the error a use of it meets (EBADF)
    int (*discard_input)(int fd);                          // drops what was typed and not yet read
    int (*window_size)(int fd, int* columns, int* lines);  // 0, or -1 when not known

    // ---- The screen of a terminal on standard output: the output layer's operations, performed as
    // this platform performs them (screen_operations.hpp)
    const ScreenOperations* screen;

    // ---- The terminal's modes
    // Saves the modes of the terminals among standard input and output and puts them in program mode.
    // Returns 0, or the error number of a terminal that refused.
    int (*enter_terminal)(bool input_terminal, bool output_terminal);
    // Puts the saved modes back, and drops the keys not read, at a way out (above); safe to call twice
    // and from a handler.
    void (*restore_terminal)();
    void (*enter_program_mode)();  // puts the program's modes back (after a stop)

    // ---- Signals and the wait for input
    // Installs the handlers of the signals the console answers and lets in those it notes. 0 or an
    // error number.
    int (*answer_signals)();
    // The byte that stands for Ctrl+C where it arrives among the keys instead of as a signal; 0 where
    // the terminal signals it.
    int (*break_key)();
    // Ctrl+C (3), Ctrl+\ (28) or Ctrl+Z (26) sent as a sequence that the terminal's line discipline
    // passes on (CSI u, xterm's modifyOtherKeys): where the terminal makes their bytes signals, does what
    // it does for the byte and returns true; false where the byte would come as a key.
    bool (*signal_control_key)(unsigned char control);
    // Holds the noted signals off (a note can then not change between a look at the notes and what
    // follows it), and lets them in again. Never nested.
    void (*hold_signals)();
    void (*let_signals)();
    // Waits, with the signals held off, until `fd` can be read or `timeout_ms` passed (-1: no limit);
    // the noted signals are let in inside the wait only, so that one ends it: -1 with errno EINTR. Else
    // 1 (ready) or 0 (time out).
    int (*wait_for_input)(int fd, int timeout_ms);

    // ---- The process
    // Sets up the stack guard; 0 or an error number. Made first at start: see console.hpp.
    int (*guard_stack)();
    std::uintptr_t (*load_address)();  // where the program's own code is loaded (0 where not known)
    const char* (*program_name)();     // the name the program was started by, without its directory
    void (*exit)(int status);          // ends the process at once; never returns
};

// Both defined in the platform's file, and constant-initialised: a constructor of another file's that
// runs first finds the record in use ready, never all null.
extern const Platform native_platform;
extern Platform platform;  // the record in use: native_platform, or a test's

// Ends the process through the seam.
[[noreturn]] inline void platform_exit(int status) {
    platform.exit(status);
    __builtin_unreachable();
}

// Makes `call` again for as long as a signal interrupts it: a stop and continue, a resize or a noted
// Ctrl+C is never the failure of a call. The one place that rule is written; the waits for input,
// which a noted signal must end, are the only calls that do not go through it.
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
            retry_interrupted([&] { return platform.write(fd, data, static_cast<std::size_t>(count)); });
        if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            // A signal that comes meanwhile ends the wait (the system never restarts it), and is no
            // failure of the write: it is waited for again.
            if (retry_interrupted([&] { return platform.wait_for_room(fd); }) < 0) return errno;
            continue;
        }
        if (done < 0) return errno;
        if (done == 0) return EIO;
        data += done;
        count -= static_cast<int>(done);
    }
    return 0;
}

// What the signal handlers noted for the console's next operation. Lock-free, so that a handler (or,
// on Windows, the console's control thread) may set them at any moment. All clear at start.
struct SignalNotes {
    std::atomic<int> break_pending{0};      // Ctrl+C was pressed
    std::atomic<int> continued_pending{0};  // the program was stopped and has been continued
    std::atomic<int> resized_pending{0};    // the window changed its size
};
static_assert(std::atomic<int>::is_always_lock_free);

inline SignalNotes signal_notes;  // one for the whole program, whatever the platform

// True if a signal has been noted and not yet acted on.
inline bool signal_noted() {
    return signal_notes.break_pending != 0 || signal_notes.continued_pending != 0 || signal_notes.resized_pending != 0;
}

// Clears every note, at start.
inline void clear_signal_notes() {
    signal_notes.break_pending = 0;
    signal_notes.continued_pending = 0;
    signal_notes.resized_pending = 0;
}

}  // namespace console_internal
