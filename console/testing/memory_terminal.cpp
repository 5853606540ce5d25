/*
 * Turns a stream of output bytes into a grid of code page 866 cells with a cursor. Bytes come in
 * one at a time through receive_byte, which keeps any half-read escape sequence or UTF-8 glyph in
 * the terminal itself, so output may be split anywhere between calls. Finished glyphs go to
 * show_glyph and finished sequences to run_sequence; a wrap and a line feed share move_down, which
 * also scrolls. The cursor counts lines and columns from 1, while `cells` and `wrapped` are
 * indexed from 0. note_shown then copies the result out for a test to compare.
 */
#include "console/testing/memory_terminal.hpp"

#include <cstring>

#include "console/cp866.hpp"

namespace memory_console {

namespace {

// `value` brought into 1..highest.
int clamp(int value, int highest) { return value < 1 ? 1 : (value > highest ? highest : value); }

// On the last line the cursor stays and the rows move up instead; the top row is saved first, as
// the copying overwrites it. The column is left alone, so callers that want column 1 set it
// themselves.
void move_down(MemoryTerminal& terminal) {
    Screen& screen = terminal.screen;
    if (screen.line < screen.height) {
        ++screen.line;
        return;
    }
    terminal.scrolled_off.push_back(screen_line(screen, 1));
    for (int line = 1; line < screen.height; ++line) {
        std::memcpy(screen.cells[line - 1], screen.cells[line], static_cast<std::size_t>(screen.width));
        terminal.wrapped[line - 1] = terminal.wrapped[line];
    }
    std::memset(screen.cells[screen.height - 1], ' ', static_cast<std::size_t>(screen.width));
    terminal.wrapped[screen.height - 1] = false;
}

void show_glyph(MemoryTerminal& terminal, int code) {
    Screen& screen = terminal.screen;
    if (screen.column > screen.width) {
        terminal.wrapped[screen.line - 1] = true;
        screen.column = 1;
        move_down(terminal);
    }
    const int byte = cp866::byte_of(code);
    screen.cells[screen.line - 1][screen.column - 1] = static_cast<unsigned char>(byte < 0 ? '?' : byte);
    ++screen.column;
}

// A control sequence's numeric parameters (ECMA-48 5.4.2): separated by ';', each 0 where it is left
// out; `count` how many there are.
struct SequenceParameters {
    int values[16] = {};
    int count = 0;
};

// Reads what lies between `ESC [` and the final byte: `ESC [ 2 ; 4 H` gives 2 and 4, `ESC [ H` a
// single 0. Bytes other than digits and ';' are skipped.
SequenceParameters parameters_of(const std::string& sequence) {
    SequenceParameters parameters;
    parameters.count = 1;
    for (std::size_t i = 2; i + 1 < sequence.size(); ++i) {
        const char c = sequence[i];
        if (c == ';') {
            // Past 16 parameters the separators no longer count and further digits run on into the
            // last value, which keeps the index inside the array.
            if (parameters.count < 16) ++parameters.count;
        } else if (c >= '0' && c <= '9') {
            int& value = parameters.values[parameters.count - 1];
            // Stops a long number from overflowing int: 1234567 is kept as 123456.
            if (value < 100000) value = value * 10 + (c - '0');
        }
    }
    return parameters;
}

// Parameter `index` of a sequence whose left-out or zero parameters mean 1 (ECMA-48 5.4.2 d).
int position_parameter(const SequenceParameters& parameters, int index) {
    const int value = index < parameters.count ? parameters.values[index] : 0;
    return value == 0 ? 1 : value;
}

void blank_cells(MemoryTerminal& terminal, int line, int from_column, int to_column) {
    for (int column = from_column; column <= to_column; ++column) terminal.screen.cells[line - 1][column - 1] = ' ';
}

// CUP (`ESC [ line ; column H`) and ED (`ESC [ n J`: 0 from the cursor to the end, 1 from the start to
// the cursor, 2 all); any other sequence is taken and does nothing.
void run_sequence(MemoryTerminal& terminal) {
    Screen& screen = terminal.screen;
    const std::string& sequence = terminal.sequence;
    if (sequence.size() < 3 || sequence[1] != '[') return;
    const SequenceParameters parameters = parameters_of(sequence);
    const char final_byte = sequence.back();
    if (final_byte == 'H' || final_byte == 'f') {
        screen.line = clamp(position_parameter(parameters, 0), screen.height);
        screen.column = clamp(position_parameter(parameters, 1), screen.width);
    } else if (final_byte == 'J') {
        // A cursor held past the last column erases from or up to that last column; the unclamped
        // value would reach beyond the row. The cursor itself does not move.
        const int column = screen.column > screen.width ? screen.width : screen.column;
        const int mode = parameters.values[0];
        for (int line = 1; line <= screen.height; ++line) {
            const bool before = line < screen.line;
            const bool after = line > screen.line;
            if ((mode == 0 && after) || (mode == 1 && before) || mode == 2) {
                blank_cells(terminal, line, 1, screen.width);
                terminal.wrapped[line - 1] = false;
            } else if (line == screen.line && mode == 0) {
                blank_cells(terminal, line, column, screen.width);
                terminal.wrapped[line - 1] = false;
            } else if (line == screen.line && mode == 1) {
                // The line's wrapped mark stays here, unlike in the two cases above.
                blank_cells(terminal, line, 1, column);
            }
        }
    }
}

}  // namespace

void receive_byte(MemoryTerminal& terminal, unsigned char byte) {
    Screen& screen = terminal.screen;
    if (!terminal.sequence.empty()) {
        terminal.sequence += static_cast<char>(byte);
        // The size check keeps the '[' after ESC, itself within 0x40..0x7E, from being taken for
        // the final byte.
        if (terminal.sequence.size() > 2 && byte >= 0x40 && byte <= 0x7E) {
            run_sequence(terminal);
            terminal.sequence.clear();
        }
        return;
    }
    if (terminal.utf8_needed > 0) {
        // Each further byte adds six bits: for "ж" (D0 B6) the first leaves 0x10, and 0x10 << 6 |
        // 0x36 is 0x436.
        terminal.utf8_code = (terminal.utf8_code << 6) | (byte & 0x3F);
        if (--terminal.utf8_needed == 0) show_glyph(terminal, terminal.utf8_code);
        return;
    }
    switch (byte) {
    case 0x1b: terminal.sequence.push_back(static_cast<char>(byte)); return;
    case '\r': screen.column = 1; return;
    case '\n': move_down(terminal); return;
    case '\b':
        if (screen.column > 1) {
            --screen.column;
        } else if (screen.line > 1 && terminal.wrapped[screen.line - 2]) {
            --screen.line;
            screen.column = screen.width;
        }
        return;
    case '\a': return;
    default: break;
    }
    if (byte < 0x80) {
        show_glyph(terminal, byte);
    } else if ((byte & 0xE0) == 0xC0) {
        terminal.utf8_code = byte & 0x1F;
        terminal.utf8_needed = 1;
    } else if ((byte & 0xF0) == 0xE0) {
        terminal.utf8_code = byte & 0x0F;
        terminal.utf8_needed = 2;
    } else {
        terminal.utf8_code = byte & 0x07;
        terminal.utf8_needed = 3;
    }
}

// The window takes its new size; what it showed stays where it still fits.
void resize_terminal(MemoryTerminal& terminal, int width, int height) {
    Screen& screen = terminal.screen;
    static Screen before;  // static: a screen is too large for the stack
    before = screen;
    reset_screen(screen, width, height);
    for (int line = 0; line < screen.height && line < before.height; ++line)
        for (int column = 0; column < screen.width && column < before.width; ++column)
            screen.cells[line][column] = before.cells[line][column];
    // Rows are kept from the top, so a cursor below a lower window lands on its last line. A
    // column held at 81 becomes 40 in a window of 40 columns.
    screen.line = clamp(before.line, screen.height);
    screen.column = clamp(before.column, screen.width);
}

// The lines are appended, so `run` must come with none.
void note_shown(const MemoryTerminal& terminal, MemoryRun& run) {
    run.scrolled_off = terminal.scrolled_off;
    for (int line = 1; line <= terminal.screen.height; ++line) run.lines.push_back(screen_line(terminal.screen, line));
    run.column = terminal.screen.column;
    run.line = terminal.screen.line;
}

}  // namespace memory_console

using namespace memory_console;

MemoryRun terminal_shows(std::string_view bytes, int width, int height) {
    static MemoryTerminal terminal;  // static: a screen is too large for the stack
    // The terminal outlives the call, so the text, scrolled off lines and any unfinished sequence
    // of the previous one are dropped here.
    terminal = MemoryTerminal{};
    reset_screen(terminal.screen, width, height);
    for (const char byte : bytes) receive_byte(terminal, static_cast<unsigned char>(byte));
    MemoryRun shown;
    note_shown(terminal, shown);
    return shown;
}
