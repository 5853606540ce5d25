/*
 * Sorts and searches cells numbered from 1. The search relies on cells 1..n being in ascending
 * order already, which quick_sort provides.
 */
#include "key_array.hpp"

namespace sortsearch {

void fill_cell(KeyArray& cells, const SampleTexts& sample, int position) {
    cells.cell[position] = sample.value[position];
}

void quick_sort(int lo, int hi, KeyArray& cells) {
    int i = lo;
    int j = hi;
    // A copy: the exchanges below may move the middle cell away.
    const KeyText pivot = cells.cell[(lo + hi) / 2];
    // The scans need no bounds check: the pivot's own cell stops them at first, and cells already
    // exchanged stop them later.
    do {
        while (cells.cell[i] < pivot) ++i;
        while (pivot < cells.cell[j]) --j;
        // Equality counts too: when i and j meet on one cell, both must still step on or the loop
        // would never end.
        if (i <= j) {
            const KeyText held = cells.cell[i];
            cells.cell[i] = cells.cell[j];
            cells.cell[j] = held;
            ++i;
            --j;
        }
    } while (i <= j);
    if (lo < j) quick_sort(lo, j, cells);
    if (i < hi) quick_sort(i, hi, cells);
}

int binary_search(KeyArray cells, int n, KeyText key) {
    int low = 1;
    int high = n;
    int m = 0;
    bool found = false;
    while (low <= high && !found) {
        m = (low + high) / 2;
        if (key < cells.cell[m])
            high = m - 1;
        else if (key > cells.cell[m])
            low = m + 1;
        else
            found = true;
    }
    return found ? m : 0;
}

}  // namespace sortsearch
