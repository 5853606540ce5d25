// output.hpp: what the console writes, kept in the screen model and sent to a terminal or as plain lines.
//
// Every byte goes first through the screen model (screen.hpp), so the cursor is always known. To a
// terminal, what the window must show goes as screen operations (screen_operations.hpp: glyphs,
// carriage return, line feed, backspace, bell, cursor to line and column, clear), a wrap at the last
// column as an explicit line end; the platform performs them. To a pipe or a file, each screen line
// goes out as UTF-8 with a line feed once the cursor leaves it: a stream cannot take back what it was
// sent.
//
// What is held goes out by one of two sends: before the program waits, and for a stop. Bytes (the plain
// lines, and the terminal encoder's) take the one way out (terminal_encoder.hpp), held in its buffer and
// written in few calls. The first failed write or operation is kept (output_failure); nothing is
// written after it, and the console's check reports it.
#pragma once

#include "console/screen.hpp"

namespace console_internal {

enum class OutputKind { terminal, plain };

// The cursor's line as a pipe or file is sent it: one cell a column of the widest screen
// (screen_max_columns), 0 <= sent_end <= written_end <= screen_max_columns. The cells from sent_end
// to written_end are written and not yet sent; a line end sends them and starts the line afresh.
struct PlainLine {
    unsigned char cells[screen_max_columns];
    int written_end = 0;  // columns written so far (the rightmost one)
    int sent_end = 0;     // columns already sent
};

// All the program's output, one for the program (`output`). Once `write_error` is set (the error number
// of the first failed send) it never changes again. `screen` is what the window shows, the cursor
// included, whatever the kind.
struct OutputState {
    OutputKind kind = OutputKind::plain;
    Screen screen;
    int write_error = 0;
    PlainLine plain;
    // A window smaller than the screen in either direction shows it laid out at its own size, kept
    // here and written to as the screen is, with the window's own wraps and scrolling (window_apart,
    // from the redraw that finds it smaller until the next whole redraw); else the window shows the
    // screen itself.
    Screen window;
    bool window_apart = false;
};

extern OutputState output;

// Starts afresh with an empty screen of width x height.
void start_output(OutputKind kind, int width, int height);

// Puts one byte through the screen rules.
void put_byte(unsigned char byte);

// Puts `blanks` blanks (none if negative) and then `size` bytes.
void put_field(int blanks, const unsigned char* bytes, int size);

// Blanks the screen and homes the cursor.
void put_clear_screen();

// Takes back the character before the cursor, as Backspace does to a typed line: blanks its cell and
// puts the cursor there, also when it stands at the end of the line above (the typed line wrapped).
void put_erase_before_cursor();

// Sends what is held before the program waits: to a terminal, through the screen operations' send;
// to a pipe or a file the finished lines, while the cursor's line stays back until it is finished.
// Returns output_failure().
int send_before_wait();

// Sends what is held for a stop (the end, Ctrl+C, a failure stop): as before a wait, and to a pipe or
// a file the cursor's line as far as it is written too. Also the stack guard's stop, which may come in
// the middle of any other operation: it adds only what the cursor's line already holds. Returns
// output_failure().
int send_for_stop();

// The error number of the first failed write or screen operation, 0 while none has failed.
int output_failure();

// Puts the screen back on a terminal whose window is window_width x window_height (after a stop, or
// any change of the window's size): a window that holds the whole screen gets all of it; a smaller one
// the screen laid out at its width (lay_out in screen.hpp: the lines wrapped, not cut, the cursor where
// the next glyph goes), from then on driven at that size apart from the screen, so that what is typed
// wraps and is taken back there as on a terminal that was always that size.
void redraw(int window_width, int window_height);

}  // namespace console_internal
