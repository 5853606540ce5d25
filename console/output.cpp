#include "console/output.hpp"

#include <cstring>

#include "console/platform.hpp"
#include "console/terminal_encoder.hpp"

namespace console_internal {

OutputState output;

namespace {

// Keeps the first failure a send reports.
void note_failure(int error) {
    if (output.write_error == 0) output.write_error = error;
}

// ---- Plain lines -------------------------------------------------------------------------------------------

// Holds the cells of the cursor's line written and not yet sent.
void encode_plain_cells() {
    PlainLine& plain = output.plain;
    encode_glyphs(plain.cells + plain.sent_end, plain.written_end - plain.sent_end);
    plain.sent_end = plain.written_end;
}

void encode_plain_line() {
    PlainLine& plain = output.plain;
    encode_plain_cells();
    encode_bytes("\n", 1);
    std::memset(plain.cells, ' ', static_cast<std::size_t>(plain.written_end));
    plain.written_end = 0;
    plain.sent_end = 0;
}

void plain_byte(unsigned char byte, int column, const ScreenEffect& effect) {
    PlainLine& plain = output.plain;
    if (effect.shown) {
        plain.cells[column - 1] = byte;
        if (column > plain.written_end) plain.written_end = column;
    }
    if (effect.moved_down) encode_plain_line();
}

// ---- Terminal -------------------------------------------------------------------------------------------------

void show_on_terminal(unsigned char byte, const ScreenEffect& effect) {
    if (effect.shown) {
        platform.screen->text(&byte, 1);
        // A terminal holds the cursor in the last column until the next glyph; the console's cursor
        // moves on at once, so a carriage return or backspace that follows must see the new line.
        if (effect.wrapped) {
            platform.screen->carriage_return();
            platform.screen->line_feed();
        }
    } else if (byte == 13) {
        platform.screen->carriage_return();
    } else if (byte == 10) {
        platform.screen->line_feed();
    } else if (effect.moved_left) {
        platform.screen->backspace();
    } else if (effect.bell) {
        platform.screen->bell();
    }
}

// True for the bytes that act on the cursor or the bell instead of showing a glyph.
constexpr bool is_control_byte(unsigned char byte) { return byte == 7 || byte == 8 || byte == 10 || byte == 13; }

}  // namespace

// ---- Sending ---------------------------------------------------------------------------------------------

int output_failure() {
    note_failure(encoder_failure());
    return output.write_error;
}

int send_before_wait() {
    if (output.write_error == 0)
        note_failure(output.kind == OutputKind::terminal ? platform.screen->send() : send_encoded());
    return output_failure();
}

int send_for_stop() {
    if (output.kind == OutputKind::plain && output_failure() == 0) encode_plain_cells();
    return send_before_wait();
}

// ---- Bytes to the screen -------------------------------------------------------------------------------------

void start_output(OutputKind kind, int width, int height) {
    output.kind = kind;
    output.write_error = 0;
    start_encoder();
    std::memset(output.plain.cells, ' ', sizeof output.plain.cells);
    output.plain.written_end = 0;
    output.plain.sent_end = 0;
    output.window_apart = false;
    reset_screen(output.screen, width, height);
}

void put_byte(unsigned char byte) {
    const int column = output.screen.column;
    const ScreenEffect effect = apply_byte(output.screen, byte);
    if (output.kind != OutputKind::terminal)
        plain_byte(byte, column, effect);
    else if (output.window_apart)
        show_on_terminal(byte, apply_byte(output.window, byte));
    else
        show_on_terminal(byte, effect);
}

// A field that shows only glyphs and ends before the last column changes nothing but cells and the
// column, so it is put in one go (most of every screen); any other goes byte by byte, as every field
// does while the window is laid out apart from the screen.
void put_field(int blanks, const unsigned char* bytes, int size) {
    if (blanks < 0) blanks = 0;
    Screen& screen = output.screen;
    const int at = screen.column - 1;
    bool simple = blanks + size < screen.width - at && !(output.kind == OutputKind::terminal && output.window_apart);
    for (int i = 0; simple && i < size; ++i) simple = !is_control_byte(bytes[i]);
    if (!simple) {
        for (int i = 0; i < blanks; ++i) put_byte(' ');
        for (int i = 0; i < size; ++i) put_byte(bytes[i]);
        return;
    }
    unsigned char* cells = &screen.cells[screen.line - 1][at];
    std::memset(cells, ' ', static_cast<std::size_t>(blanks));
    // An empty text may come with no bytes at all, and memcpy must not be given a null pointer.
    if (size > 0) std::memcpy(cells + blanks, bytes, static_cast<std::size_t>(size));
    const int total = blanks + size;
    if (output.kind == OutputKind::terminal) {
        platform.screen->text(cells, total);
    } else {
        std::memcpy(output.plain.cells + at, cells, static_cast<std::size_t>(total));
        if (at + total > output.plain.written_end) output.plain.written_end = at + total;
    }
    screen.column += total;
}

void put_clear_screen() {
    clear_cells(output.screen);
    if (output.kind == OutputKind::terminal) {
        if (output.window_apart) clear_cells(output.window);
        platform.screen->clear();
    } else if (output.plain.written_end > 0 || output.plain.sent_end > 0) {
        encode_plain_line();
    }
}

namespace {

enum class Erased { nothing, in_its_line, from_the_line_above };

// Takes back the cell before the cursor: blanks it and puts the cursor there, also where it is in
// the last column of the line above (the typed line wrapped there).
Erased erase_before_cursor(Screen& screen) {
    Erased erased = Erased::in_its_line;
    if (screen.column > 1) {
        --screen.column;
    } else if (screen.line > 1) {
        --screen.line;
        screen.column = screen.width;
        erased = Erased::from_the_line_above;
    } else {
        return Erased::nothing;  // the character has gone off the top
    }
    screen.cells[screen.line - 1][screen.column - 1] = ' ';
    return erased;
}

// Shows on the terminal what erase_before_cursor did to the screen it shows.
void show_erased(const Screen& shown, Erased erased) {
    const unsigned char blank = ' ';
    if (erased == Erased::in_its_line) {
        platform.screen->backspace();
        platform.screen->text(&blank, 1);
        platform.screen->backspace();
    } else if (erased == Erased::from_the_line_above) {
        platform.screen->cursor_to(shown.line, shown.column);
        platform.screen->text(&blank, 1);
        platform.screen->cursor_to(shown.line, shown.column);
    }
}

// Puts `shown` on the terminal, every line and the cursor: the whole screen on a window that holds all
// of it, or the window laid out apart from it.
void draw(const Screen& shown) {
    platform.screen->clear();
    for (int line = 1; line <= shown.height; ++line) {
        platform.screen->cursor_to(line, 1);
        platform.screen->text(shown.cells[line - 1], shown.width);
    }
    platform.screen->cursor_to(shown.line, shown.column);
}

}  // namespace

void put_erase_before_cursor() {
    const Erased erased = erase_before_cursor(output.screen);
    if (output.kind != OutputKind::terminal || erased == Erased::nothing) return;
    if (!output.window_apart) {
        show_erased(output.screen, erased);
        return;
    }
    const Erased shown = erase_before_cursor(output.window);
    if (shown != Erased::nothing) {
        show_erased(output.window, shown);
        return;
    }
    // The character is above the window's top: the window is laid out afresh, without it.
    lay_out(output.screen, output.window, output.window.width, output.window.height);
    draw(output.window);
}

void redraw(int window_width, int window_height) {
    const Screen& screen = output.screen;
    if (window_width >= screen.width && window_height >= screen.height) {
        output.window_apart = false;
        draw(screen);
        return;
    }
    output.window_apart = true;
    lay_out(screen, output.window, window_width < screen.width ? window_width : screen.width, window_height);
    draw(output.window);
}

}  // namespace console_internal
