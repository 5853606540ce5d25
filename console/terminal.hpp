// terminal.hpp: the terminal's modes, the signals the console answers, the wait for input and the stack
// guard. This is the part of the console that runs in signal handlers: all of it is safe there.
//
// Modes: the modes of standard input and output found at start are saved once and put back on every
// way out: the normal end, a failure stop, Ctrl+C, a signal that ends the program, a stop by Ctrl+Z
// (and the program mode again after it). The program mode sets every setting the console relies on,
// whatever the terminal was left in: keys one at a time without echo, Ctrl+C, Ctrl+\ and Ctrl+Z
// signalling, typed bytes unchanged (no bit stripping, case or CR/NL mapping), no output processing.
//
// Signals: Ctrl+C (SIGINT), a continue after a stop and a window resize are only noted here, in
// `signal_notes`, and acted on by the console's next operation. Every signal whose default ends the
// process puts the terminal back and ends it by that same signal (and, as process 1 of a PID namespace,
// where the kernel ignores that, with status 128 + the signal's number). A signal the parent left
// ignored stays ignored, but for the faults a program cannot ignore (SIGSEGV, SIGBUS, ...). SIGPIPE
// and SIGXFSZ are ignored, so that a vanished reader or a file-size limit is a failed write.
//
// The stack guard: running out of stack is a fault on the region below the stack, caught on a stack of
// its own; it writes what output holds, puts the terminal back, reports "Runtime error 202 at
// NAME+0xOFFSET." (the program's name, control bytes escaped, and the faulting instruction's offset in
// the program, for addr2line; only "NAME." where that is not known) and exits with status 202.
#pragma once

#include <signal.h>
#include <termios.h>

#include <cstdint>

struct TerminalModes {
    bool input_saved = false;   // standard input is a terminal whose modes we changed
    bool output_saved = false;  // standard output is a terminal whose modes we changed
    termios input_original{};   // the modes found at start
    termios output_original{};
    termios input_program{};  // the modes the program runs in
    termios output_program{};
};

// What the signal handlers noted for the console's next operation.
struct SignalNotes {
    volatile sig_atomic_t break_pending = 0;      // Ctrl+C was pressed
    volatile sig_atomic_t continued_pending = 0;  // the program was stopped and has been continued
    volatile sig_atomic_t resized_pending = 0;    // the window changed its size
};

// The bytes the stack guard writes before its report: output's buffer, as it stands at the fault.
struct PendingOutput {
    const char* bytes = nullptr;
    const int* count = nullptr;
};

struct StackGuard {
    std::uintptr_t top = 0;        // just above the first frame
    std::uintptr_t size = 0;       // the stack limit in force
    std::uintptr_t load_base = 0;  // where the program's code is loaded
    char name[96] = {};            // the program's name as the report shows it
};

struct TerminalState {
    TerminalModes modes;
    sigset_t noted_signals{};  // the signals only noted: blocked around the test before a wait
    StackGuard guard;
    PendingOutput pending;
};

extern TerminalState terminal_state;
extern SignalNotes signal_notes;

// Saves the modes of the terminals among standard input and output and puts them in program mode.
// Returns 0, or the error number of a terminal that refused.
int enter_terminal(bool input_terminal, bool output_terminal);

// Installs the signal handlers and unblocks the signals the console answers. Returns 0 or an error number.
int install_signal_handlers();

// Sets up the stack guard. Returns 0 or an error number.
int guard_stack();

// Writes all of `bytes` to `fd` through interruptions; gives up on a failed write. For the reports
// written on the way out, whose own failure nothing could report.
void write_all(int fd, const char* bytes, int count);

// Output's buffer, for the stack guard to write before its report.
void note_pending_output(const char* bytes, const int* count);

// Puts the saved modes back; safe to call twice and from a signal handler.
void restore_terminal();

// Puts the program's modes back (after a stop).
void enter_program_mode();

// True if a signal has been noted and not yet acted on.
bool signal_noted();

// Waits until `fd` can be read or `timeout_ms` passed (-1: no limit). A noted signal ends the wait at
// once, also one that came just before it: returns -1 with errno EINTR. Else as poll(): 1 or 0.
int wait_for_input(int fd, int timeout_ms);
