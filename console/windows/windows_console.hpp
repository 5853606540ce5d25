// windows_console.hpp: what the Windows platform's parts share: the streams (platform.cpp, which holds
// the platform record), the console's events (events.cpp, whose entries are declared here) and the
// console calls (console_calls.cpp): the standard handles by descriptor and Windows errors as error
// numbers.
#pragma once

#include <windows.h>

namespace console_internal {

// The standard handle of descriptor 0, 1 or 2; null where it is not open.
HANDLE standard_handle(int fd);

// True when `handle` is a console's (its mode can be read), not a file's or a pipe's.
bool is_console(HANDLE handle);

// The C library's error number for a Windows error code (28 for a full disk, 9 for a closed handle...).
int error_number(DWORD code);

// The entries of the platform record (console/platform.hpp) for the console's events, the wait for
// keys, the stack guard and the program's modes after a stop (the modes' others are console_modes.hpp's).
namespace windows_events {
void enter_program_mode();
int answer_signals();
int guard_stack();
int break_key();
bool signal_control_key(unsigned char control);
void hold_signals();
void let_signals();
int wait_for_input(int fd, int timeout_ms);
}  // namespace windows_events

}  // namespace console_internal
