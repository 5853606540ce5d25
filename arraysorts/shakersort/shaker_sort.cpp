/*
 * Sorts by exchanging neighbours in passes that hand each other their bounds through one variable,
 * the place of the last exchange. shaker_sort calls trace_exchange after an upward exchange is
 * done, so the row shows its result.
 */
#include "shaker_sort.hpp"

#include "console/console.hpp"

namespace shakersort {

// The array, its rows and the frame that the character sorts share.
using namespace arraysorts;

namespace {

constexpr int first_cell = 1;
constexpr int last_cell = 8;
constexpr int row_cells = 9;

void exchange(CharArray& cells, int a, int b) {
    const unsigned char kept = cells.cell[a];
    cells.cell[a] = cells.cell[b];
    cells.cell[b] = kept;
}

// The label line of an upward exchange at j, then the row it left behind.
void trace_exchange(const CharArray& cells, int j) {
    if (j > 1 && j <= 4) {
        write_text("  Левая  L= "_t, 0);
        write_int(j, 0);
        write_text(";"_t, 0);
        check_io();
    }
    if (j >= 4 && j < 8) {
        write_text("  Правая  R= "_t, 0);
        write_int(j, 0);
        write_text(";"_t, 0);
        check_io();
    }
    // The labels end no line themselves, so for j = 4 both stand on the line closed here.
    end_line();
    check_io();
    show_row(cells, row_cells);
}

}  // namespace

void shaker_sort(CharArray& cells, int /*count*/) {
    int left = first_cell;
    int right = last_cell;
    int last = last_cell;
    do {
        for (int j = right; j >= left + 1; --j) {
            if (cells.cell[j - 1] > cells.cell[j]) {
                exchange(cells, j - 1, j);
                last = j;
            }
        }
        // last equals right when a downward pass begins, so a pass without exchanges makes left
        // equal right and ends the sort; an ordered array stops at once with both at 8.
        left = last;
        for (int j = left; j <= right - 1; ++j) {
            if (cells.cell[j] > cells.cell[j + 1]) {
                exchange(cells, j, j + 1);
                last = j;
                trace_exchange(cells, j);
            }
        }
        // An upward pass without exchanges leaves last at left, which ends the loop too.
        right = last;
    } while (left < right);
}

void run_shakersort(const SampleChars& sample) {
    CharArray cells = start_frame(sample);
    shaker_sort(cells, row_cells);
    finish_frame(cells, true);
}

void run_shakersort() { run_shakersort(framed_sample); }

}  // namespace shakersort
