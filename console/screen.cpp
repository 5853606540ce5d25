#include "console/screen.hpp"

#include <cstring>

#include "console/cp866.hpp"

void reset_screen(Screen& screen, int width, int height) {
    screen.width = width < 1 ? 1 : (width > screen_max_columns ? screen_max_columns : width);
    screen.height = height < 1 ? 1 : (height > screen_max_lines ? screen_max_lines : height);
    clear_cells(screen);
}

void clear_cells(Screen& screen) {
    for (int line = 0; line < screen.height; ++line)
        std::memset(screen.cells[line], ' ', static_cast<std::size_t>(screen.width));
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
    effect.scrolled = true;
    for (int line = 1; line < screen.height; ++line)
        std::memcpy(screen.cells[line - 1], screen.cells[line], static_cast<std::size_t>(screen.width));
    std::memset(screen.cells[screen.height - 1], ' ', static_cast<std::size_t>(screen.width));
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
            screen.column = 1;
            move_down(screen, effect);
        }
    }
    return effect;
}

std::string screen_line(const Screen& screen, int line) {
    int end = screen.width;
    const unsigned char* cells = screen.cells[line - 1];
    while (end > 0 && (cells[end - 1] == ' ' || cells[end - 1] == 0)) --end;
    std::string text;
    for (int i = 0; i < end; ++i) text += cp866::glyph_table[cells[i]];
    return text;
}
