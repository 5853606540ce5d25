// shaker_sort.hpp: the shaker sort of shakersort and the program around it.
//
// shaker_sort bubbles alternately down and up between bounds that shrink to the last exchange. Only
// the exchanges of the upward passes are written: a label line naming the half of the array the
// exchange position j lies in ("Левая" for j 2 to 4, "Правая" for 4 to 7, both for 4), then a row of
// all nine cells. Exchanges of the downward passes are silent, so an array whose inversions those
// passes remove writes nothing at all.
#pragma once

#include "char_array.hpp"

namespace shakersort {

// Sorts cells 1 to 8 in place and writes the trace. `count` is not used: the range is always 1 to 8
// and the rows always show nine cells, the ninth being the frame's byte 0.
void shaker_sort(arraysorts::CharArray& cells, int count);

// The program: the frame around shaker_sort for the eight letters of `sample`, ending after Enter.
void run_shakersort(const arraysorts::SampleChars& sample);

// The program on the built-in sample, framed_sample, as main() runs it.
void run_shakersort();

}  // namespace shakersort
