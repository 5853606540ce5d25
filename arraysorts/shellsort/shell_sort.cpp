/*
 * Sorts by insertion over shrinking distances and writes a row after each insertion. shell_sort,
 * write_heading and run_shellsort share the row count in shell_program, which must be 0 when a run
 * starts for the headings to appear in place.
 */
#include "shell_sort.hpp"

#include "console/console.hpp"

namespace shellsort {

// The array, its rows and the frame that the character sorts share.
using namespace arraysorts;

ShellSortProgram shell_program;

namespace {

// The last increment has to be 1: that pass compares neighbours and so completes the order. For
// eight cells the passes write 5, 6 and 7 rows.
constexpr int increments[] = {3, 2, 1};
constexpr int framed_cells = 8;

// The heading that stands before the row about to be written, if any.
void write_heading() {
    const int rows = shell_program.row_counter;
    if (rows == 0) {
        write_text("          3-я сортировка"_t, 0);
        end_line();
        check_io();
    }
    if (rows == 6) {
        write_text("           2-я сортировка"_t, 0);
        end_line();
        check_io();
    }
    if (rows == 12) {
        write_text("           1-я сортировка"_t, 0);
        end_line();
        check_io();
    }
}

}  // namespace

void shell_sort(CharArray& cells, int n) {
    for (const int h : increments) {
        for (int i = h + 1; i <= n; ++i) {
            const unsigned char x = cells.cell[i];
            int j = i - h;
            // With h = 3 and i = 4 a small x takes j from 1 to -2; j >= 1 is tested first, so no
            // cell is read there, and x lands in cell 1.
            while (j >= 1 && cells.cell[j] > x) {
                cells.cell[j + h] = cells.cell[j];
                j -= h;
            }
            cells.cell[j + h] = x;
            // Called before the count is raised, as it tests the rows already written.
            write_heading();
            ++shell_program.row_counter;
            show_row(cells, n);
        }
    }
}

void run_shellsort(const SampleChars& sample) {
    shell_program = ShellSortProgram{};
    CharArray cells = start_frame(sample);
    shell_sort(cells, framed_cells);
    finish_frame(cells, false);
}

void run_shellsort() { run_shellsort(framed_sample); }

}  // namespace shellsort
