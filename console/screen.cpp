#include "console/screen.hpp"

#include <cstring>

#include "console/cp866.hpp"

void reset_screen(Screen& screen, int width, int height) {
    screen.width = width < 1 ? 1 : (width > screen_max_columns ? screen_max_columns : width);
    screen.height = height < 1 ? 1 : (height > screen_max_lines ? screen_max_lines : height);
    clear_cells(screen);
}

void clear_cells(Screen& screen) {
    for (int line = 0; line < screen.height; ++line) {
        std::memset(screen.cells[line], ' ', static_cast<std::size_t>(screen.width));
        screen.wrapped[line] = false;
    }
    screen.column = 1;
    screen.line = 1;
}

// Moves the cursor down one line, scrolling when it is on the last one.
static void move_down(Screen& screen, ScreenEffect& effect) {
    effect.moved_down = true;
    if (screen.line < screen.height) {
        ++screen.line;
        return;
    }
    for (int line = 1; line < screen.height; ++line) {
        std::memcpy(screen.cells[line - 1], screen.cells[line], static_cast<std::size_t>(screen.width));
        screen.wrapped[line - 1] = screen.wrapped[line];
    }
    std::memset(screen.cells[screen.height - 1], ' ', static_cast<std::size_t>(screen.width));
    screen.wrapped[screen.height - 1] = false;
}

ScreenEffect apply_byte(Screen& screen, unsigned char byte) {
    ScreenEffect effect;
    switch (byte) {
    case 13: screen.column = 1; break;
    case 10: move_down(screen, effect); break;
    case 7: effect.bell = true; break;
    case 8:
        if (screen.column > 1) {
            --screen.column;
            effect.moved_left = true;
        }
        break;
    default:
        effect.shown = true;
        screen.cells[screen.line - 1][screen.column - 1] = byte;
        if (screen.column < screen.width) {
            ++screen.column;
        } else {
            effect.wrapped = true;
            screen.wrapped[screen.line - 1] = true;
            screen.column = 1;
            move_down(screen, effect);
        }
    }
    return effect;
}

namespace {

// One line as the program wrote it: the screen's lines from `first` to `last`, each but the last
// carried on into the next by a glyph in its last column.
struct WrittenLine {
    int first;
    int last;
    int length;  // its cells up to the last that is not blank, or to the cursor where it stands in it
    bool holds_cursor;
};

WrittenLine written_line(const Screen& screen, int first) {
    WrittenLine written{first, first, 0, false};
    while (written.last < screen.height && screen.wrapped[written.last - 1]) ++written.last;
    int end = screen.width;
    const unsigned char* cells = screen.cells[written.last - 1];
    while (end > 0 && is_blank_cell(cells[end - 1])) --end;
    written.length = (written.last - first) * screen.width + end;
    written.holds_cursor = screen.line >= first && screen.line <= written.last;
    if (written.holds_cursor) {
        const int cursor = (screen.line - first) * screen.width + screen.column - 1;
        if (cursor > written.length) written.length = cursor;
    }
    return written;
}

// The window's lines a written line takes at `width`: the cursor's goes on to the next line once it
// fills the last column, as the console's own cursor does; a finished one takes the lines its glyphs
// fill, as on a terminal, where the line end after a glyph in the last column starts no other.
int rows_taken(const WrittenLine& written, int width) {
    if (written.holds_cursor) return written.length / width + 1;
    return written.length == 0 ? 1 : (written.length + width - 1) / width;
}

// The cell of a written line `at` cells from its start.
unsigned char cell_of(const Screen& screen, const WrittenLine& written, int at) {
    return screen.cells[written.first - 1 + at / screen.width][at % screen.width];
}

// At the screen's own width or wider, the window shows the screen's lines as they are.
void lay_out_as_it_is(const Screen& screen, Screen& window) {
    const int top = screen.line > window.height ? screen.line - window.height : 0;
    for (int row = 0; row < window.height && top + row < screen.height; ++row) {
        std::memcpy(window.cells[row], screen.cells[top + row], static_cast<std::size_t>(screen.width));
        window.wrapped[row] = screen.wrapped[top + row];
    }
    window.line = screen.line - top;
    window.column = screen.column;
}

}  // namespace

void lay_out(const Screen& screen, Screen& window, int width, int height) {
    reset_screen(window, width, height);
    width = window.width;
    height = window.height;
    if (width >= screen.width) {
        lay_out_as_it_is(screen, window);
        return;
    }
    // The window's lines from the top that the screen's take, up to the cursor's.
    int cursor_row = 0;  // from 0, of all the laid-out lines
    int rows = 0;
    for (int first = 1; first <= screen.height;) {
        const WrittenLine written = written_line(screen, first);
        if (written.holds_cursor) {
            const int cursor = (screen.line - written.first) * screen.width + screen.column - 1;
            cursor_row = rows + cursor / width;
            window.column = cursor % width + 1;
        }
        rows += rows_taken(written, width);
        first = written.last + 1;
    }
    const int top = cursor_row >= height ? cursor_row - height + 1 : 0;
    window.line = cursor_row - top + 1;
    int row = 0;
    for (int first = 1; first <= screen.height && row < top + height;) {
        const WrittenLine written = written_line(screen, first);
        const int taken = rows_taken(written, width);
        for (int part = 0; part < taken; ++part, ++row) {
            if (row < top || row >= top + height) continue;
            for (int column = 0; column < width; ++column) {
                const int at = part * width + column;
                if (at < written.length) window.cells[row - top][column] = cell_of(screen, written, at);
            }
            window.wrapped[row - top] = part + 1 < taken;
        }
        first = written.last + 1;
    }
}

std::string screen_line(const Screen& screen, int line) {
    int end = screen.width;
    const unsigned char* cells = screen.cells[line - 1];
    while (end > 0 && is_blank_cell(cells[end - 1])) --end;
    std::string text;
    for (int i = 0; i < end; ++i) text += cp866::glyph_table[cells[i]];
    return text;
}
