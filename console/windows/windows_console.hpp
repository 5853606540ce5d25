// windows_console.hpp: what the Windows system seam (system.cpp), the Windows terminal layer
// (terminal.cpp) and the console calls (console_calls.cpp) share: the standard handles by descriptor,
// Windows errors as error numbers, and the event by which the console's control thread wakes the wait
// for keys.
#pragma once

#ifndef CONSOLE_LAYERS
#error "a layer of the console, private to it: a program includes console/console.hpp"
#endif

#include <windows.h>

// The standard handle of descriptor 0, 1 or 2; null where it is not open.
HANDLE standard_handle(int fd);

// True when `handle` is a console's (its mode can be read), not a file's or a pipe's.
bool is_console(HANDLE handle);

// The C library's error number for a Windows error code (28 for a full disk, 9 for a closed handle...).
int error_number(DWORD code);

// Set by the control handler after it has noted Ctrl+C or Ctrl+Break; the wait for input waits on it
// beside the keyboard. Null until install_signal_handlers has made it.
extern HANDLE break_event;
