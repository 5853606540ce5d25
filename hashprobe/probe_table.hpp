// probe_table.hpp: the 24-slot hash table the words are placed in by quadratic probing.
//
// A word's home slot is its number mod 24, and its k-th probe looks at (home + k*k) mod 24, reached by
// steps 1, 3, 5 ... Since k*k mod 24 is always 0, 1, 4, 9, 12 or 16, a word can reach only six slots.
// Every probe that meets another word counts a collision; meeting the word's own text stops the word
// without counting (a table still holding an earlier fill); a word with no room after 13 probes adds
// 13 collisions, sets overflow and is not stored, and the fill stops there, keeping what it placed.
#pragma once

#include <cstdint>

#include "words.hpp"

namespace hashprobe {

inline constexpr int table_size = 24;

struct ProbeTable {
    WordText slot[table_size];  // slot[0..23]; an empty text is an empty slot
};

// What one fill found; it belongs to whoever runs the fill.
struct FillResults {
    std::int16_t collisions = 0;  // probes that met another word
    bool overflow = false;        // a word found no room, and the fill stopped after it
};

// Empties all 24 slots.
void empty_table(ProbeTable& table);

// Places one word, adding its collisions to `results` and setting overflow if it finds no room.
void insert_word(ProbeTable& table, const WordNode& node, FillResults& results);

// Starts `results` from 0 and no overflow, then inserts the words in list order (falling numbers) until
// one overflows. The table is not emptied first.
void fill_table(ProbeTable& table, WordList words, FillResults& results);

}  // namespace hashprobe
