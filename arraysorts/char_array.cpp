/*
 * Builds the array and the screen frame around a sort that runs in between: start_frame returns
 * the cells by value, the caller sorts them in place, and finish_frame shows them and waits for
 * Enter.
 */
#include "char_array.hpp"

#include "console/console.hpp"

namespace arraysorts {

void show_row(const CharArray& cells, int count) {
    for (int i = 1; i <= count; ++i) {
        write_char(cells.cell[i], 4);
        check_io();
    }
    end_line();
    check_io();
}

CharArray load_framed(const SampleChars& sample) {
    CharArray cells{};
    // Cells count from 1 and bytes from 0: a three-byte sample fills cells 1 to 3.
    for (int i = 1; i <= 8; ++i) cells.cell[i] = i <= sample.length ? sample.bytes[i - 1] : 0;
    cells.cell[9] = 0;
    return cells;
}

CharArray start_frame(const SampleChars& sample) {
    clear_screen();
    CharArray cells = load_framed(sample);
    show_row(cells, 8);
    return cells;
}

void finish_frame(const CharArray& cells, bool empty_line_first) {
    if (empty_line_first) {
        end_line();
        check_io();
    }
    write_text("       Отсортированный массив"_t, 0);
    end_line();
    check_io();
    show_row(cells, 8);
    wait_enter();
}

}  // namespace arraysorts
