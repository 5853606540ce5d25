#include "sort_search.hpp"

#include "console/console.hpp"

namespace sortsearch {

namespace {

// Everything the program works on, for the whole run.
struct SortSearch {
    KeyArray cells;      // the sample's values, cut to a cell; sorted from the heading on
    KeyText search_key;  // the text looked up in the sorted cells
};

SortSearch program;

void write_blanks(int count) { write_field({}, count); }

void write_cells(const KeyArray& cells) {
    for (int i = 1; i <= key_count; ++i) write_text(cells.cell[i], 4);
}

void write_found(const KeyText& key) {
    write_blanks(25);
    write_text("Элемент-"_t, 0);
    write_blanks(1);
    write_text(key, 0);
    write_text(" -найден"_t, 0);
}

void write_missing(const KeyText& key) {
    write_text("Данного элемента-"_t, 0);
    write_blanks(1);
    write_text(key, 0);
    write_text(" -нет в списке"_t, 0);
}

}  // namespace

void run_sortsearch(const SampleTexts& sample, const KeyText& key) {
    program = SortSearch{};
    clear_screen();

    // The row goes out before the sort: it shows the sample as it came.
    for (int i = 1; i <= key_count; ++i) {
        fill_cell(program.cells, sample, i);
        write_text(program.cells.cell[i], 4);
        check_io();
    }
    quick_sort(1, key_count, program.cells);
    end_line();
    check_io();

    write_blanks(25);
    write_text("Сначала сортируем"_t, 0);
    end_line();
    check_io();

    write_blanks(4);
    write_text("Задание выполняю согласно задания №-6 в массиве, а не в списке"_t, 0);
    write_blanks(1);
    end_line();
    check_io();

    write_cells(program.cells);
    end_line();
    check_io();

    program.search_key = key;
    end_line();
    check_io();

    // No line end after the sentence: the line typed for wait_enter echoes right after it.
    if (binary_search(program.cells, key_count, program.search_key) != 0)
        write_found(program.search_key);
    else
        write_missing(program.search_key);
    check_io();

    wait_enter();
}

void run_sortsearch() { run_sortsearch(builtin_sample, builtin_key); }

}  // namespace sortsearch
