// selection_sort.hpp: the straight selection sort of selectsort, with its step-by-step trace.
//
// After every selection step, one per position 1..n-1 (also when the smallest remaining character
// already stands in place), it writes a line naming the two positions and the two characters
// exchanged, then the whole array as a row.
#pragma once

#include "char_array.hpp"

namespace selectsort {

// Sorts cells 1..n ascending in place, writing the heading and the trace.
void selection_sort(arraysorts::CharArray& cells, int n);

// The whole program on a sample of eight letters: the frame around selection_sort.
void run_selectsort(const arraysorts::SampleChars& sample);

// The program on the built-in sample, framed_sample, as main() runs it.
void run_selectsort();

}  // namespace selectsort
