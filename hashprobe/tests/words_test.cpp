// Word collection: which bytes make words, where words end, and how they are numbered.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "test_text.hpp"
#include "words.hpp"

using namespace hashprobe;

namespace {

// Lines 1, 2, ... from `texts`; the lines after them stay empty.
SampleLines lines_of(std::initializer_list<LineText> texts) {
    // The braces leave all 25 lines empty, so lines without a text add no words.
    SampleLines lines{};
    // Starts at 1 because line[0] is unused. At most 24 texts fit, as a 25th would be written past
    // the end of the array.
    int position = 1;
    for (const LineText& text : texts) lines.line[position++] = text;
    return lines;
}

struct CollectCase {
    const char* name;
    SampleLines lines;
    const char* expected;  // "number:word", newest first
    // One more than the count of distinct words, since numbering starts at 1.
    int next_number;
};

TEST(CollectWords, TakesEachNewWordOnceInOrderOfFirstAppearance) {
    // Most texts end in a blank because only a separator on the same line completes a word. In "a
    // b a " the second a is found in the list and uses up no number, so c on the next line gets 3.
    const CollectCase cases[] = {
        {"one letter per line", lines_of({"а "_t, "б "_t, " а "_t, "в "_t}), "3:в 2:б 1:а", 4},
        {"digits join letters", lines_of({"ab1 2c 12 "_t}), "3:12 2:2c 1:ab1", 4},
        {"at-sign, comma and full stop split", lines_of({"a@b,c.d "_t}), "4:d 3:c 2:b 1:a", 5},
        {"a word open at the end of its line is dropped", lines_of({"раз два"_t}), "1:раз", 2},
        {"the next line starts with an empty word", lines_of({"раз два"_t, "три "_t}), "2:три 1:раз", 3},
        {"an empty line and a line of blanks add nothing", lines_of({""_t, "    "_t, "x "_t}), "1:x", 2},
        {"case counts", lines_of({"Да да ДА да "_t}), "3:ДА 2:да 1:Да", 4},
        {"a repeat keeps its first number", lines_of({"a b a "_t, "c b a "_t}), "3:c 2:b 1:a", 4},
        {"the last of the 24 lines counts",
         lines_of({""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t,
                   ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, ""_t, "конец "_t}),
         "1:конец", 2},
        // Around the edges of the word bytes: / 0 9 : and ? @ A below and above each edge, then the
        // signs and high bytes that count as letters, split by a tab, byte 0, "!" and blanks.
        {"word bytes and separators at their edges", lines_of({"/0/9:A?[@`\t{\0~!⌂ ░ \u00A0 Ж "_t}),
         "11:Ж 10:\u00A0 9:░ 8:⌂ 7:~ 6:{ 5:` 4:[ 3:A 2:9 1:0", 12},
    };
    for (const CollectCase& c : cases) {
        Words words;
        collect_words(words, c.lines);
        EXPECT_EQ(describe(words.list), c.expected) << c.name;
        EXPECT_EQ(words.word_counter, c.next_number) << c.name;
        // Words has no destructor, so each test releases the nodes itself.
        empty_words(words);
    }
}

// The 24 lines hold 24 letters. Six are repeats (а twice, and р, ы, т and б once each), which
// leaves 18 words and 19 as the next number.
TEST(CollectWords, BuiltInTextGivesOneWordPerDistinctLetter) {
    Words words;
    collect_words(words, sample_lines);
    EXPECT_EQ(describe(words.list), "18:л 17:ш 16:э 15:х 14:б 13:о 12:п 11:е 10:ы 9:н 8:ч 7:и 6:т 5:р 4:д 3:а 2:в 1:к");
    EXPECT_EQ(words.word_counter, 19);
    empty_words(words);
}

TEST(CollectWords, CollectingAgainStartsAFreshList) {
    Words words;
    collect_words(words, lines_of({"один два три "_t}));
    // There is no empty_words between the two calls: "два" was number 2 and becomes 1, which shows
    // that collecting empties the list first.
    collect_words(words, lines_of({"два четыре "_t}));
    EXPECT_EQ(describe(words.list), "2:четыре 1:два");
    EXPECT_EQ(words.word_counter, 3);
    empty_words(words);
    EXPECT_EQ(words.list, nullptr);
    EXPECT_EQ(words.word_counter, 1);
}

// The misses are a beginning of a listed word, a listed word with more letters after it, and one
// differing only in case. A null list is simply an empty one.
TEST(FindWord, MatchesWholeTextsOnly) {
    Words words;
    collect_words(words, lines_of({"кот котёл Кот "_t}));
    EXPECT_TRUE(find_word(words.list, "котёл"_t));
    EXPECT_TRUE(find_word(words.list, "Кот"_t));
    EXPECT_FALSE(find_word(words.list, "ко"_t));
    EXPECT_FALSE(find_word(words.list, "котёлок"_t));
    EXPECT_FALSE(find_word(words.list, "КОТ"_t));
    EXPECT_FALSE(find_word(nullptr, "кот"_t));
    empty_words(words);
}

}  // namespace
