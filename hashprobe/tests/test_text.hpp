// test_text.hpp: stored code page 866 texts shown as UTF-8, so expectations can be written readably.
#pragma once

#include <string>

#include "console/cp866.hpp"
#include "words.hpp"

inline std::string utf8_of(const WordText& text) {
    std::string utf8;
    for (int i = 0; i < text.length; ++i) utf8 += cp866::glyph_table[text.bytes[i]];
    return utf8;
}

// "number:word" for every word of the list, newest first, separated by blanks.
inline std::string describe(WordList list) {
    std::string description;
    for (const WordNode* node = list; node != nullptr; node = node->next) {
        if (!description.empty()) description += ' ';
        description += std::to_string(node->number) + ':' + utf8_of(node->text);
    }
    return description;
}
