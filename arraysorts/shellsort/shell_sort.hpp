// shell_sort.hpp: the Shell sort of shellsort and the program around it.
//
// shell_sort inserts with the increments 3, 2 and 1 and writes a row of the array after every single
// insertion, whether or not anything moved. The three headings are placed by the number of rows
// written so far (before rows 1, 7 and 13), not by pass, so each of the later passes starts one row
// before its heading. That count lives for the whole program; run_shellsort starts it again at 0.
#pragma once

#include "char_array.hpp"

namespace shellsort {

// The program-wide state of shellsort.
struct ShellSortProgram {
    int row_counter = 0;  // trace rows written so far; decides where the headings go
};

extern ShellSortProgram shell_program;

// Sorts cells 1 to n in place and writes the trace, counting its rows in shell_program.row_counter.
void shell_sort(arraysorts::CharArray& cells, int n);

// The program: resets the row count and runs the frame around shell_sort for the eight letters of
// `sample` (no empty line before the sorted row), ending after Enter.
void run_shellsort(const arraysorts::SampleChars& sample);

// The program on the built-in sample, framed_sample, as main() runs it.
void run_shellsort();

}  // namespace shellsort
