// words.hpp: the distinct words of a text of 24 lines, numbered in order of first appearance.
//
// A word is a run of word bytes: the digits 0x30..0x39 and every byte from 0x41 up (Latin and Cyrillic
// letters, the signs [ \ ] ^ _ ` { | } ~, pseudographics). Any other byte ends it, the at-sign included.
// A word is taken only when a separator ends it on its own line: a word still open where its line ends
// is dropped, and every line starts with an empty word. A word seen again keeps its first number;
// "да" and "Да" are two words. The list holds the newest word first; it owns its nodes.
#pragma once

#include <cstdint>

#include "console/short_text.hpp"

namespace hashprobe {

using LineText = ShortText<255>;
using WordText = ShortText<255>;

inline constexpr int sample_line_count = 24;

// The text the words are taken from.
struct SampleLines {
    LineText line[sample_line_count + 1];  // line[1..24]; line[0] is unused
};

// The program's own text: one letter and a blank on every line, one line also starting with a blank,
// letters repeating (18 distinct words).
extern const SampleLines sample_lines;

struct WordNode {
    WordText text;             // the word's bytes
    std::int16_t number = 0;   // 1 for the first word found, 2 for the next new word, ...
    WordNode* next = nullptr;  // the word found before this one
};

// The newest word, or nullptr when there is none; following `next` gives falling numbers.
using WordList = WordNode*;

// The words of one text. 24 lines of at most 255 bytes hold at most 3072 words, so the numbers fit.
struct Words {
    WordList list = nullptr;
    std::int16_t word_counter = 1;  // the number the next new word gets
};

// True for the bytes words are made of.
bool is_word_byte(unsigned char byte);

// True when some word of `list` equals `text` byte for byte.
bool find_word(WordList list, const WordText& text);

// Puts a copy of `text` in front of the list with number word_counter, and counts it.
void add_word(Words& words, const WordText& text);

// Releases every node and starts the numbering again at 1.
void empty_words(Words& words);

// Empties `words`, then collects the words of lines 1 to 24 in order.
void collect_words(Words& words, const SampleLines& lines);

}  // namespace hashprobe
