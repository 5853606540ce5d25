// screen.hpp: the console's model of the screen, kept for every kind of console.
//
// It is the grid the console rules describe (see console.hpp): the console applies every output byte
// to it, so the cursor is always known, a terminal can be redrawn after the program was stopped and
// continued, and tests can look at exactly what a user would see.
#pragma once

#include <string>

inline constexpr int screen_max_columns = 512;
inline constexpr int screen_max_lines = 256;

struct Screen {
    int width = 80;                                             // columns in use, 1..screen_max_columns
    int height = 25;                                            // lines in use, 1..screen_max_lines
    int column = 1;                                             // cursor column, 1..width
    int line = 1;                                               // cursor line, 1..height
    unsigned char cells[screen_max_lines][screen_max_columns];  // code page 866 bytes; 0 is an empty cell
    bool wrapped[screen_max_lines];                             // [line - 1]: a glyph in its last column went on
                                                                // to the next line, which carries on its line
};

// True for a cell that shows nothing: a blank, or an empty cell (0).
constexpr bool is_blank_cell(unsigned char cell) { return cell == ' ' || cell == 0; }

// What applying one byte did, for a terminal that must be made to do the same.
struct ScreenEffect {
    bool shown = false;       // the byte's glyph went into a cell
    bool wrapped = false;     // that cell was the last of its line, so the cursor went to the next line
    bool moved_down = false;  // the cursor left its line downwards (a line feed or a wrap)
    bool moved_left = false;  // a backspace moved the cursor
    bool bell = false;        // byte 7
};

// Sets the size (clamped to the model's limits) and clears the screen.
void reset_screen(Screen& screen, int width, int height);

// Blanks every cell and homes the cursor.
void clear_cells(Screen& screen);

// Applies one output byte by the console's rules.
ScreenEffect apply_byte(Screen& screen, unsigned char byte);

// Lays `screen` out in `window`, a screen of width x height (clamped as reset_screen clamps): each
// line of the screen, with the lines its glyphs went on to, wrapped at the new width, and the cursor
// where the next glyph would go (on the next line once the cursor's line fills the last column, as the
// screen's own cursor goes on). A finished line takes only the lines its glyphs fill, as on a terminal,
// where the line end after a glyph in the last column starts no other: so the empty line that the
// screen's own rule leaves after a line of its full width and its line end is not laid out. The window
// shows the lines from the top, or, where the cursor's would fall below them, those that end with it.
// At the screen's own width or wider the window shows the screen's lines as they are, that empty line
// too.
void lay_out(const Screen& screen, Screen& window, int width, int height);

// Line `line` (1-based) as UTF-8, trailing blank and empty cells removed.
std::string screen_line(const Screen& screen, int line);
