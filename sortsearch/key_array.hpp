// key_array.hpp: the array of short texts that sortsearch sorts, and its sort and search.
//
// Cells and sample values are numbered 1 to 15 (element 0 is unused). A cell holds at most 15 bytes:
// filling it from a longer sample value keeps the value's first 15 bytes, so a value is sorted and
// found by those bytes only. Order is ShortText's: bytes compared as unsigned values, a proper prefix
// first, so every capital Cyrillic letter comes before every lower-case one.
// Neither the sort nor the search writes to the screen.
#pragma once

#include "console/short_text.hpp"

namespace sortsearch {

inline constexpr int key_count = 15;
inline constexpr int key_capacity = 15;

using KeyText = ShortText<key_capacity>;

// The built-in values a program run starts from.
struct SampleTexts {
    ShortText<255> value[key_count + 1];  // value[1..15]; value[0] is unused
};

// The working array the sort and the search run over.
struct KeyArray {
    KeyText cell[key_count + 1];  // cell[1..15]; cell[0] is unused
};

// Fills cell `position` from sample value `position`, cut to the cell's capacity.
void fill_cell(KeyArray& cells, const SampleTexts& sample, int position);

// Sorts cells lo..hi in place, ascending: partition exchange around a copy of the middle cell, then
// each part that still holds more than one cell is sorted the same way.
void quick_sort(int lo, int hi, KeyArray& cells);

// Halving search of sorted cells 1..n for `key`. Works on its own copies: the caller's array is left
// as it is and a longer key is cut to a cell's capacity. Returns the position of an equal cell (with
// repeats, whichever the halving meets first: of 15 equal cells, the 8th), or 0 when there is none.
int binary_search(KeyArray cells, int n, KeyText key);

}  // namespace sortsearch
