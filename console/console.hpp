// console.hpp: the console every program talks through, and its run-time failure stop.
//
// The screen is a grid of cells (the terminal's size, 80 by 25 where it reports none) with a cursor at
// column 1..width, line 1..height. Writing a byte shows its code page 866 glyph in the cursor cell and
// moves right; after the last column the cursor goes at once to column 1 of the next line. Bytes 13
// (to column 1), 10 (down one line, same column), 7 (bell) and 8 (left, unless at column 1) act instead
// of showing; byte 0 shows as an empty cell. Moving down from the last line scrolls the screen up.
//
// Output is grouped into statements: one or more writes, optionally closed by end_line(), each followed
// by check_io(), which stops the program with the operating system's error number if a write failed.
// Output is buffered and sent before every wait for a key or a line and at the end of the program.
//
// Failure stop: "Runtime error NNN at FILE:LINE." on standard error, the terminal restored, exit status
// NNN. Ctrl+C (standing for Ctrl+Break) discards waiting keys, writes "^C" and a line end, exits 255.
// The terminal's own mode is saved once at start and restored on every way out, a signal that ends
// the program and a stop by Ctrl+Z included (see platform.hpp).
#pragma once

#include <new>
#include <string_view>

#include "console/code_place.hpp"
#include "console/short_text.hpp"

// ---- Life cycle -------------------------------------------------------------------------------------

// Takes the process's terminal (or pipes and files) as the console. Call once, before anything else.
// A terminal that refuses its modes, or signals that cannot be set up, stop the program at `where`.
void start_console(CodePlace where = code_place());

// Sends what is buffered and ends the program with `status`; a failed last write stops it instead.
[[noreturn]] void end_program(int status, CodePlace where = code_place());

// ---- Output -----------------------------------------------------------------------------------------

// Blanks every cell and puts the cursor at column 1, line 1.
void clear_screen();

// Writes `bytes` (code page 866) right-aligned in a field of `width`: width - length blanks first, if
// positive, then the bytes. A text longer than its width is written whole.
void write_field(std::string_view bytes, int width);

template <int Capacity>
void write_text(const ShortText<Capacity>& text, int width) {
    write_field(text.view(), width);
}

// Writes one byte right-aligned in a field of `width`.
void write_char(unsigned char character, int width);

// Writes `value` in decimal (a leading minus when negative, no leading zeros), right-aligned.
void write_int(long value, int width);

// Writes byte 13 then byte 10.
void end_line();

// Ends an output statement: stops the program if a write has failed.
void check_io(CodePlace where = code_place());

// ---- Input ------------------------------------------------------------------------------------------

// Waits for one key and returns its code without showing it. A key without a character code (cursor
// and function keys, Alt with a key) returns 0, and the next call returns its PC scan code at once.
// When no key can come any more (end of input) the program ends with status 0; a read that fails (a
// standard input that is not open included) stops it with the error number.
unsigned char read_key(CodePlace where = code_place());

// Reads one line with echo: up to 126 printable characters, backspace removes the last one, Escape all
// of them (also from the line above, where the echo wrapped), other control keys add nothing; Enter,
// Ctrl+J (handy for piped input) or the end of input writes a line end and returns. The text is
// discarded. Checks for a failed write like check_io().
void wait_enter(CodePlace where = code_place());

// ---- Failures ---------------------------------------------------------------------------------------

// The run-time failure stop with error `number`, reported at `where`.
[[noreturn]] void run_error(int number, CodePlace where = code_place());

inline constexpr int error_out_of_memory = 203;
inline constexpr int error_stack_overflow = 202;

// A new default-initialised node from the heap; stops with error 203 when none can be had.
template <typename Node>
Node* new_node(CodePlace where = code_place()) {
    Node* node = new (std::nothrow) Node{};
    if (node == nullptr) run_error(error_out_of_memory, where);
    return node;
}

// Returns a node obtained by new_node() to the heap.
template <typename Node>
void release_node(Node* node) {
    delete node;
}
