/*
 * Sorts inside the global heap_program, where sift finds its cells, so run_heapsort loads them
 * before the first sift. It builds the heap silently, then shrinks it by one cell per row.
 */
#include "heap_sort.hpp"

#include "console/console.hpp"

namespace heapsort {

// The array, its rows and the frame that the character sorts share.
using namespace arraysorts;

HeapSortProgram heap_program;

void sift(int left, int right) {
    unsigned char* cell = heap_program.cells.cell;
    int i = left;
    int j = 2 * i;
    const unsigned char x = cell[i];
    while (j <= right) {
        // j < right keeps cell[j + 1] inside the heap when a parent has one child.
        if (j < right && cell[j] < cell[j + 1]) ++j;
        if (x >= cell[j]) break;
        cell[i] = cell[j];
        i = j;
        j = 2 * i;
    }
    cell[i] = x;
}

void run_heapsort(const SampleChars& sample) {
    heap_program = HeapSortProgram{};
    CharArray& cells = heap_program.cells;
    clear_screen();
    check_io();
    for (int i = 1; i <= heap_cells; ++i) cells.cell[i] = i <= sample.length ? sample.bytes[i - 1] : 0;
    show_row(cells, heap_cells);
    end_line();
    check_io();

    // Cells 6 to 10 have no children, so building starts at 5. It leaves left at 1, the root
    // sifted below.
    int left = heap_cells / 2 + 1;
    int right = heap_cells;
    while (left > 1) {
        --left;
        sift(left, right);
    }
    while (right > 1) {
        const unsigned char largest = cells.cell[1];
        cells.cell[1] = cells.cell[right];
        cells.cell[right] = largest;
        // Shrinking first keeps the letter just placed out of the sift.
        --right;
        sift(left, right);
        show_row(cells, heap_cells);
    }

    wait_enter();
}

void run_heapsort() { run_heapsort(heap_sample); }

}  // namespace heapsort
