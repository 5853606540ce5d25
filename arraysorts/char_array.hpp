// char_array.hpp: the working array, row format and program frame of the character sorts.
//
// Cells are numbered from 1. The framed programs (selectsort, shakersort, shellsort) fill cells 1 to 8
// from an eight-letter sample and keep byte 0 in cell 9; heapsort uses ten cells. Cells compare as
// unsigned bytes. Every row the sorts write is show_row's: each character right-aligned in four columns.
#pragma once

#include "console/short_text.hpp"

namespace arraysorts {

inline constexpr int char_array_size = 10;

struct CharArray {
    unsigned char cell[char_array_size + 1];  // cell[1..10]; cell[0] is unused
};

// Eight letters for the framed programs, as a text so that tests can give others.
using SampleChars = ShortText<char_array_size>;

// The built-in sample of the framed programs: eight different lower-case letters, out of order.
inline constexpr ShortText<8> framed_sample = "пирожные"_t;

// Writes cells 1 to count, each with width 4 in its own output statement, then a line end.
void show_row(const CharArray& cells, int count);

// Cells 1..8 from the sample's first eight bytes (byte 0 where it is shorter), cell 9 holds byte 0.
CharArray load_framed(const SampleChars& sample);

// The frame around a framed program's sort, in two halves:
//   CharArray cells = start_frame(sample);     // clears the screen, fills the array, shows it
//   selection_sort(cells, 8);                  // the sort writes its own trace
//   finish_frame(cells, true);                 // [an empty line], the heading, the sorted row, Enter
CharArray start_frame(const SampleChars& sample);
void finish_frame(const CharArray& cells, bool empty_line_first);

}  // namespace arraysorts
