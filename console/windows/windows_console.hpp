// windows_console.hpp: what the Windows system seam (system.cpp) and the Windows terminal layer
// (terminal.cpp) share: the standard handles by descriptor, and the event by which the console's
// control thread wakes the wait for keys.
#pragma once

#ifndef CONSOLE_LAYERS
#error "a layer of the console, private to it: a program includes console/console.hpp"
#endif

#include <windows.h>

// The standard handle of descriptor 0, 1 or 2; null where it is not open.
HANDLE standard_handle(int fd);

// True when `handle` is a console's (its mode can be read), not a file's or a pipe's.
bool is_console(HANDLE handle);

// True while standard output is a console in the program's mode, where a line feed keeps the column
// as on a terminal; once the console is given back, a line feed is the console's own again.
extern bool output_in_program_mode;

// Set by the control handler after it has noted Ctrl+C or Ctrl+Break; the wait for input waits on it
// beside the keyboard. Null until install_signal_handlers has made it.
extern HANDLE break_event;
