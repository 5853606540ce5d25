// console_modes.hpp: the console's modes and code pages, saved at start, set for the program and put
// back, through the console calls (console_calls.hpp), so that a test on any system can check them.
//
// The program mode: keys one at a time without echo, window size changes reported, Ctrl+C and
// Ctrl+Break signalled (processed input, quick edit and the extended flags kept as found); output with
// its control bytes acted on but no wrap at the end of a line, since the console writes a line end of
// its own after a glyph in the last column; code page 866, whose glyphs a console's raster font shows.
// Both code pages are put back as found. All of it is safe to call from the console's control thread.
#pragma once

namespace console_internal::windows_console {

inline constexpr unsigned program_code_page = 866;

// Saves the modes and code pages of the consoles among standard input and output and puts them in the
// program's. Returns 0, or EIO for a console that refused.
int enter_console_modes(bool input_console, bool output_console);

// Puts the program's modes back (after they were given back); false where a console refused its mode.
bool enter_program_modes();

// Drops the keys standard input's console holds unread, so that none reaches the shell the program
// was started from, and puts the saved modes and code pages back; safe to call twice.
void give_back_console_modes();

// True while standard output is a console in the program's mode, where a line feed keeps the column
// as on a terminal; once the console is given back, a line feed is the console's own again.
extern bool output_in_program_mode;

// True once standard input's console modes have been saved at start: the console then takes Ctrl+C
// as its control event.
bool input_modes_saved();

}  // namespace console_internal::windows_console
