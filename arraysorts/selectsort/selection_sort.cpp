#include "selection_sort.hpp"

#include "console/console.hpp"

namespace selectsort {

// The array, its rows and the frame that the character sorts share.
using namespace arraysorts;

// "Номера эл. сортировки  "i" и "k"; Элемент " <cell k> " меняем местами с эл." <cell i> "",
// written as two statements that land on one line.
static void write_step(const CharArray& cells, int i, int k) {
    write_text("Номера эл. сортировки  "_t, 0);
    write_char('"', 0);
    write_int(i, 0);
    write_char('"', 0);
    write_text(" и "_t, 0);
    write_char('"', 0);
    write_int(k, 0);
    write_char('"', 0);
    write_text("; "_t, 0);
    check_io();
    write_text("Элемент \" "_t, 0);
    write_char(cells.cell[k], 0);
    write_text(" \" меняем местами с эл.\" "_t, 0);
    write_char(cells.cell[i], 0);
    write_text(" \""_t, 0);
    end_line();
    check_io();
}

void selection_sort(CharArray& cells, int n) {
    write_text("                         Пошаговая сортировка"_t, 0);
    end_line();
    check_io();
    for (int i = 1; i <= n - 1; ++i) {
        int k = i;
        unsigned char x = cells.cell[i];
        for (int j = i + 1; j <= n; ++j) {
            if (cells.cell[j] < x) {
                k = j;
                x = cells.cell[j];
            }
        }
        cells.cell[k] = cells.cell[i];
        cells.cell[i] = x;
        write_step(cells, i, k);
        show_row(cells, n);
    }
}

void run_selectsort(const SampleChars& sample) {
    CharArray cells = start_frame(sample);
    selection_sort(cells, 8);
    finish_frame(cells, true);
}

void run_selectsort() { run_selectsort(framed_sample); }

}  // namespace selectsort
