// test_text.hpp: word lists shown as UTF-8 (utf8_of, testsupport/utf8.hpp), so expectations can be
// written readably.
#pragma once

#include <string>

#include "testsupport/utf8.hpp"
#include "words.hpp"

namespace hashprobe {

// "number:word" for every word of the list, newest first, separated by blanks.
inline std::string describe(WordList list) {
    std::string description;
    for (const WordNode* node = list; node != nullptr; node = node->next) {
        if (!description.empty()) description += ' ';
        description += std::to_string(node->number) + ':' + utf8_of(node->text);
    }
    return description;
}

}  // namespace hashprobe
