// memory_terminal.hpp: the in-memory console's terminal (memory_console.hpp), the tests' reference for
// what a real terminal shows. It reads the bytes written to it on its own, as a terminal would: nothing
// of the product's is used to read them back.
#pragma once

#include <string>
#include <vector>

#include "console/screen.hpp"
#include "console/testing/memory_console.hpp"

namespace memory_console {

// A terminal window in memory: glyphs, the four control bytes and the cursor and erase sequences, each
// as tmux takes it. A glyph in the last column leaves the cursor one column past it (column
// width + 1, as tmux reports it), where only the next glyph starts a new line: a line feed keeps that
// column, a backspace goes back into the last column, and only a carriage return or a cursor move
// takes it back inside the line. A backspace in the first column goes back to the last column of the
// line above only where a glyph went on from that line into this one.
struct MemoryTerminal {
    Screen screen;
    bool wrapped[screen_max_lines] = {};  // [line - 1]: a glyph went on from this line into the next
    std::vector<std::string> scrolled_off;
    std::string sequence;  // an escape sequence being read, from its ESC
    int utf8_code = 0;
    int utf8_needed = 0;
};

// Takes one byte written to the terminal.
void receive_byte(MemoryTerminal& terminal, unsigned char byte);

// The window takes a new size; what it showed stays where it still fits.
void resize_terminal(MemoryTerminal& terminal, int width, int height);

// Puts what `terminal` shows into `run`: its lines, those scrolled off the top and the cursor.
void note_shown(const MemoryTerminal& terminal, MemoryRun& run);

}  // namespace memory_console
