// failure.hpp: the ways a program leaves: quietly with a status, or by the failure stop.
//
// The failure stop writes what output holds (unless writing is what failed), puts the terminal back,
// writes "Runtime error NNN at FILE:LINE." and a line end on standard error, and exits with status NNN.
// It takes no memory: it may be stopping for memory that has run out.
//
// Running out of stack is the same stop with error 202, reported at the instruction that found the
// stack used up: "Runtime error 202 at NAME+0xOFFSET." (the program's name, control characters shown as
// \xHH, and the instruction's offset in the program, for addr2line; only "NAME." where it is not known).
// The platform's stack guard catches the fault and calls stack_overflow_stop, on a stack of its own.
#pragma once

#include <cstdint>

#include "console/code_place.hpp"

// The failure stop with error `number`, reported at `where` (console.hpp's, for the layers).
[[noreturn]] void run_error(int number, CodePlace where);

namespace console_internal {

// Puts the terminal back and ends with `status`; nothing more is written.
[[noreturn]] void restore_and_exit(int status);

// Notes the program's name and where its code is loaded, for the stack report. Call once at start,
// right after the stack guard: a stop before it names the program but no offset.
void prepare_stack_report();

// The 202 stop for a fault at `instruction` (0 where not known). Safe in a signal handler.
[[noreturn]] void stack_overflow_stop(std::uintptr_t instruction);

}  // namespace console_internal
