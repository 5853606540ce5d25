/*
 * Walks the lines byte by byte, gathering word bytes in a buffer until a separator ends the word.
 * The finished word is searched for in the whole list and, if new, linked in front with the next
 * number. List and counter change together, so the head's number is always one below the counter.
 */
#include "words.hpp"

#include "console/console.hpp"

namespace hashprobe {

const SampleLines sample_lines = {{
    {},      "к "_t, "в "_t, "а "_t, "д "_t, "р "_t, "а "_t, "т "_t, "и "_t, "ч "_t, "н "_t, "ы "_t, "е "_t,
    " п "_t, "р "_t, "о "_t, "б "_t, "ы "_t, "х "_t, "э "_t, "ш "_t, "т "_t, "а "_t, "б "_t, "л "_t,
}};

// The byte must be unsigned: as negative chars, Cyrillic letters would fail the comparison with
// 'A'.
bool is_word_byte(unsigned char byte) { return (byte >= '0' && byte <= '9') || byte >= 'A'; }

bool find_word(WordList list, const WordText& text) {
    for (const WordNode* node = list; node != nullptr; node = node->next)
        if (node->text == text) return true;
    return false;
}

void add_word(Words& words, const WordText& text) {
    WordNode* node = new_node<WordNode>();
    node->text = text;
    node->number = words.word_counter;
    node->next = words.list;
    words.list = node;
    ++words.word_counter;
}

void empty_words(Words& words) {
    while (words.list != nullptr) {
        WordNode* node = words.list;
        // Read before the release, after which the node is gone.
        words.list = node->next;
        release_node(node);
    }
    words.word_counter = 1;
}

void collect_words(Words& words, const SampleLines& lines) {
    empty_words(words);
    for (int position = 1; position <= sample_line_count; ++position) {
        const LineText& line = lines.line[position];
        WordText word;
        for (int i = 0; i < line.length; ++i) {
            const unsigned char byte = line.bytes[i];
            if (is_word_byte(byte)) {
                append(word, byte);
                continue;
            }
            // The length check skips the second of two separators in a row.
            if (word.length > 0 && !find_word(words.list, word)) add_word(words, word);
            word.length = 0;
        }
        // A word still open here had no separator on its line: it is not taken.
    }
}

}  // namespace hashprobe
