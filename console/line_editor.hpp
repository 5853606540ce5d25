// line_editor.hpp: editing the line wait_enter reads, key code by key code.
//
// Pure: the editor keeps the typed text and says what the screen must do for each key; the console
// has output do it, on a terminal at once and to a pipe or file once the line is finished. At most
// line_max printable characters are kept (further ones are ignored); Backspace (8) takes back the last
// one, Escape (27) all of them; Enter (13) or Ctrl+J (10) finishes the line; a 0 and the scan code that
// follows it (a cursor, function or Alt key) add nothing, nor do other control keys. After the line is
// finished every key is ignored.
#pragma once

inline constexpr int line_max = 126;

struct LineEditor {
    unsigned char text[line_max];
    int length = 0;
    bool scan_code_next = false;  // the last code was 0: the next one is a scan code, not a character
    bool done = false;            // Enter was pressed
};

// What one key asks of the screen.
enum class LineChangeKind {
    nothing,
    shown,     // show `character` at the cursor
    erased,    // take back the last `erased` characters shown (on the line above too, where they wrapped)
    finished,  // end the line
};

struct LineChange {
    LineChangeKind kind = LineChangeKind::nothing;
    unsigned char character = 0;
    int erased = 0;
};

// Applies one key code from read_key's stream.
LineChange edit_line(LineEditor& editor, unsigned char code);
