// screen_operations.hpp: what the output layer asks of a terminal, as operations rather than bytes.
//
// The output layer (output.hpp) decides what the window must show and says it through this record; it
// never writes the terminal's language itself. Each platform performs the operations its own way, and
// its record names the ones it performs (Platform::screen, platform.hpp): POSIX terminals and the page
// through the terminal encoder (terminal_encoder.hpp), the one writer of escape sequences in the
// console; the Windows console through its own calls (windows/console_screen.cpp). Positions are the
// window's, from line 1, column 1 at its top left corner. The one reader of what a terminal sends is
// the key decoder (keys.hpp); the Windows console's keys come as key codes, never as escape sequences.
//
// An operation that fails is kept, and nothing more is done until `send`, which performs what is still
// held and returns the error number of the first failure since the last send (0 for none). `send` is
// also what the stack guard's stop calls to put out what was held: it puts nothing new.
#pragma once

namespace console_internal {

struct ScreenOperations {
    void (*text)(const unsigned char* glyphs, int count);  // code page 866 glyphs from the cursor on
    void (*carriage_return)();                             // to column 1
    void (*line_feed)();                                   // down one line in the same column; scrolls at the bottom
    void (*backspace)();                                   // one column left, unless in column 1
    void (*bell)();
    void (*cursor_to)(int line, int column);
    void (*clear)();  // cursor home, then every cell blank to the end of the window
    int (*send)();
};

}  // namespace console_internal
