// heap_sort.hpp: heapsort, the heap sort of ten letters with a row after every repair of the heap.
//
// The array is first made a heap by sifting down from the middle, which writes nothing; then the
// largest cell is exchanged with the last cell of the heap, the shortened heap is repaired, and the
// whole array is written as a row: nine rows for ten cells, the last one sorted. The screen is the
// unsorted row, an empty line and those nine rows, then the program waits for Enter.
#pragma once

#include "char_array.hpp"
#include "console/short_text.hpp"

namespace heapsort {

inline constexpr int heap_cells = 10;

// The program-wide state of heapsort.
struct HeapSortProgram {
    arraysorts::CharArray cells{};  // the ten cells being sorted, cell[1..10]
};

extern HeapSortProgram heap_program;

// The built-in sample: ten lower-case letters, two of which occur twice.
inline constexpr ShortText<heap_cells> heap_sample = "снеговиков"_t;

// Moves the cell at `left` down the heap of heap_program.cells bounded by `right`, each step taking
// the larger child (the left one when both are equal), until no child is larger.
void sift(int left, int right);

// The program: sorts the first ten bytes of `sample` (byte 0 where it is shorter), writes the screen
// and waits for Enter. The sorted cells stay in heap_program.
void run_heapsort(const arraysorts::SampleChars& sample);

// The program on the built-in sample, as main() runs it.
void run_heapsort();

}  // namespace heapsort
