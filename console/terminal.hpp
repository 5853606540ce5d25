// terminal.hpp: the terminal's modes, the signals (or console events) the console answers, the wait for
// input and the stack guard: the platform's own part of the console, one implementation per platform
// (console/posix/, console/windows/, console/web/). All of it is safe to call from a signal handler.
//
// Modes: the modes of standard input and output found at start are saved once and put back on every
// way out: the normal end, a failure stop, Ctrl+C, a signal that ends the program, a stop by Ctrl+Z
// (and the program mode again after it). The program mode sets every setting the console relies on,
// whatever the terminal was left in: keys one at a time without echo, Ctrl+C, Ctrl+\ and Ctrl+Z
// signalling where the terminal is the program's own, typed bytes unchanged (no bit stripping, case or
// CR/NL mapping), no output processing.
//
// Signals: Ctrl+C, a continue after a stop and a window resize are only noted here, in `signal_notes`,
// and acted on by the console's next operation. Where Ctrl+C is not a signal but a byte among the keys,
// break_key() names that byte and the input layer notes it in the same way. Everything else that would
// end the program puts the terminal back first; a vanished reader or a file-size limit is a failed
// write, not an end by a signal.
//
// The stack guard: running out of stack is caught by the platform and ends in the failure stop's 202
// report (stack_overflow_stop, failure.hpp).
#pragma once

#ifndef CONSOLE_LAYERS
#error "a layer of the console, private to it: a program includes console/console.hpp"
#endif

#include <atomic>
#include <cstddef>

// What the signal handlers noted for the console's next operation. Lock-free, so that a handler (or,
// on Windows, the console's control thread) may set them at any moment.
struct SignalNotes {
    std::atomic<int> break_pending{0};      // Ctrl+C was pressed
    std::atomic<int> continued_pending{0};  // the program was stopped and has been continued
    std::atomic<int> resized_pending{0};    // the window changed its size
};
static_assert(std::atomic<int>::is_always_lock_free);

inline SignalNotes signal_notes;  // one for the whole program, whatever the platform

// Saves the modes of the terminals among standard input and output and puts them in program mode.
// Returns 0, or the error number of a terminal that refused.
int enter_terminal(bool input_terminal, bool output_terminal);

// Installs the signal handlers and unblocks the signals the console answers. Returns 0 or an error number.
int install_signal_handlers();

// Sets up the stack guard. Returns 0 or an error number.
int guard_stack();

// Puts the saved modes back; safe to call twice and from a signal handler.
void restore_terminal();

// Puts the program's modes back (after a stop).
void enter_program_mode();

// True if a signal has been noted and not yet acted on.
inline bool signal_noted() {
    return signal_notes.break_pending != 0 || signal_notes.continued_pending != 0 || signal_notes.resized_pending != 0;
}

// The byte that stands for Ctrl+C where it arrives among the keys instead of as a signal; 0 where the
// terminal signals it.
int break_key();

// Ctrl+C (3), Ctrl+\ (28) or Ctrl+Z (26) sent as a sequence that the terminal's line discipline passes
// on (CSI u, xterm's modifyOtherKeys): where the terminal makes their bytes signals, does what it does
// for the byte and returns true; false where the byte would come as a key.
bool signal_control_key(unsigned char control);

// Waits until `fd` can be read or `timeout_ms` passed (-1: no limit). A noted signal ends the wait at
// once, also one that came just before it: returns -1 with errno EINTR. Else 1 (ready) or 0 (time out).
int wait_for_input(int fd, int timeout_ms);

// Reads what wait_for_input found ready, at most `count` bytes, as the system's read does. The terminal
// must still be in the modes it was ready in: where a stop may have come between the wait and the read
// (and put the terminal's own modes back, in which a read would wait for a whole line), the read is
// made only if no signal has been noted since, else it returns -1 with errno EINTR and reads nothing.
std::ptrdiff_t read_ready_input(int fd, void* data, std::size_t count);
