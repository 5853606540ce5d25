// merge_sort.hpp: the listmerge program: a two-list merge sort of a text list, traced pass by pass.
//
// merge_sort() deals the list onto two lists of single elements, then runs passes with run length
// 1, 2, 4 ...: each pass merges the k-th run of the first list with the k-th run of the second and
// deals the merged runs alternately onto two new lists. After the split and after every pass it writes
// the first list, a line end, the second list, a line end and an empty line. It sorts any count from 1
// up, stably, without losing or repeating an element.
//
// The screen the body leaves, from line 1, every element right-aligned in four columns: the sample row,
// an empty line, the trace (for 14 elements: 7 and 7 after the split, then 8 and 6 after each of three
// passes), and the sorted row with no line end: the line typed for Enter echoes right after it.
#pragma once

#include "text_list.hpp"

namespace listmerge {

// Sorts `source`, which it releases, and returns the sorted list. The two working lists of the last
// pass stay allocated in list_merge_state.kept until the program ends; a later sort releases them.
TextList merge_sort(TextList source);

// The program body: builds the list from `sample`, writes it, sorts it with its trace, writes the
// result and waits for Enter. Each call starts afresh, so tests may run it several times in one process.
void run_listmerge(const SampleTexts& sample);

// The program body on the built-in sample, as main() runs it.
void run_listmerge();

}  // namespace listmerge
