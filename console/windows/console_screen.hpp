// console_screen.hpp: the screen operations (screen_operations.hpp) performed on a Windows console by
// its own calls (console_calls.hpp), the size of its window, and text written to a console as it is.
//
// A console that takes the virtual-terminal mode need not act on it (wine's keeps escape sequences as
// text, so its cursor runs ahead of the one shown), and the glyphs of code page 866's control range
// exist only as Unicode: so glyphs go as UTF-16 by the console's glyph table (cp866.hpp) through
// WriteConsoleW, and the cursor moves and the clear are the console's own calls. Carriage return,
// backspace and bell go with the text, which the console acts on in its processed output mode. A line
// feed keeps the column, as on a terminal, while the console is in the program's mode. Every operation
// is held until the send (or until the room for holding it is full), as the encoder's bytes are held
// in the output layer's buffer, so that the console is written in bursts at the same moments as a
// terminal; positions are the console window's.
#pragma once

#include <cstddef>

#include "console/screen_operations.hpp"
#include "console/windows/console_calls.hpp"

namespace console_internal::windows_console {

// The screen operations on standard output's console.
extern const ScreenOperations console_screen;

// The size of the window of descriptor `fd`'s console, the part of its buffer shown: 0, or -1 where
// it is no console.
int console_window_size(int fd, int* columns, int* lines);

// Writes UTF-8 text (a failure report) to a console as UTF-16, every character as it is. Returns
// `count`, or -1 with errno set.
std::ptrdiff_t write_utf8_text(Handle console, const unsigned char* bytes, std::size_t count);

}  // namespace console_internal::windows_console
