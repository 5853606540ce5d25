// failure.hpp: the two ways a program leaves: quietly with a status, or by the failure stop.
//
// The failure stop writes what output holds (unless writing is what failed), puts the terminal back,
// writes "Runtime error NNN at FILE:LINE." and a line end on standard error, and exits with status NNN.
// It takes no memory: it may be stopping for memory that has run out.
#pragma once

#include "console/code_place.hpp"

// Puts the terminal back and ends with `status`; nothing more is written.
[[noreturn]] void leave(int status);

// The failure stop with error `number`, reported at `where`.
[[noreturn]] void run_error(int number, CodePlace where);
