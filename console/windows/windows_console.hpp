// windows_console.hpp: what the Windows platform's parts share: the streams (system.cpp, which holds
// the platform record), the terminal (terminal.cpp, whose entries are declared here) and the console
// calls (console_calls.cpp): the standard handles by descriptor, Windows errors as error numbers, and
// the event by which the console's control thread wakes the wait for keys.
#pragma once

#include <windows.h>

namespace console_internal {

// The standard handle of descriptor 0, 1 or 2; null where it is not open.
HANDLE standard_handle(int fd);

// True when `handle` is a console's (its mode can be read), not a file's or a pipe's.
bool is_console(HANDLE handle);

// The C library's error number for a Windows error code (28 for a full disk, 9 for a closed handle...).
int error_number(DWORD code);

// What the console's parts share while the program runs, one for the program (`console_session`).
struct ConsoleSession {
    // Set by the control handler after it has noted Ctrl+C or Ctrl+Break; the wait for input waits on
    // it beside the keyboard. Null until answer_signals has made it, then the same event to the end.
    HANDLE break_event = nullptr;
};

extern ConsoleSession console_session;

// The terminal's entries of the platform record (console/platform.hpp), but for the modes' own
// (console_modes.hpp).
namespace windows_terminal {
void enter_program_mode();
int answer_signals();
int guard_stack();
int break_key();
bool signal_control_key(unsigned char control);
void hold_signals();
void let_signals();
int wait_for_input(int fd, int timeout_ms);
}  // namespace windows_terminal

}  // namespace console_internal
