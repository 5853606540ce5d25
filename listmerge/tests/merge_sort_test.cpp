#include "merge_sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "test_lists.hpp"

using namespace listmerge;

namespace {

struct Sorted {
    std::vector<Text> result;
    std::vector<std::string> trace;
};

// merge_sort on its own copy of `input`, on an in-memory screen tall enough to keep its whole trace.
Sorted sort_in_memory(const std::vector<Text>& input) {
    Sorted sorted;
    const MemoryRun run = run_in_memory(
        [&] {
            TextList result = merge_sort(list_of(input));
            sorted.result = texts_in(result);
            release_list(result);
        },
        {}, 80, 200);
    sorted.trace = all_lines(run);
    return sorted;
}

std::vector<Text> stably_sorted(std::vector<Text> texts) {
    std::stable_sort(texts.begin(), texts.end());
    return texts;
}

std::string words(const std::vector<Text>& texts) {
    std::string out;
    for (const Text& text : texts) {
        if (!out.empty()) out += ' ';
        out += utf8_of(text);
    }
    return out;
}

// Capital letters with repeats, the same for every run: a fixed linear congruential sequence.
std::vector<Text> mixed_letters(int count, int letters) {
    std::vector<Text> texts;
    unsigned state = 12345;
    for (int i = 0; i < count; ++i) {
        state = state * 1103515245u + 12345u;
        Text text;
        append(text, static_cast<unsigned char>("А"_c + (state >> 16) % static_cast<unsigned>(letters)));
        texts.push_back(text);
    }
    return texts;
}

TEST(MergeSort, SortsEveryCountFromOneToForty) {
    for (int n = 1; n <= 40; ++n) {
        for (int letters : {3, 32}) {
            const std::vector<Text> input = mixed_letters(n, letters);
            EXPECT_EQ(words(sort_in_memory(input).result), words(stably_sorted(input)))
                << n << " elements of " << letters << " letters: " << words(input);
        }
    }
}

TEST(MergeSort, SortsOrderedReversedAndRepeatedSamples) {
    struct Case {
        const char* name;
        const char* words;
    };
    const Case cases[] = {
        {"ordered", "А Б В Г Д Е Ж З И Й К Л М Н"},
        {"reversed", "Н М Л К Й И З Ж Е Д Г В Б А"},
        {"reversed, odd count", "Я Ю Э Ь Ы Ъ Щ Ш Ч Ц Х Ф У Т С Р П О Н М Л К Й И З Ж Е Д Г В Б А Ё"},
        {"all equal", "Ж Ж Ж Ж Ж Ж Ж Ж Ж"},
        {"two values alternating", "Б А Б А Б А Б А Б А Б"},
        {"ordered runs of repeats", "А А А Б Б Б В В В Г Г Г Д Д Д Е Е"},
        {"reversed runs of repeats", "Е Е Д Д Д Г Г Г В В В Б Б Б А А А"},
        {"texts of several bytes", "Кот кот К Ко А ёж Ёж я Я Аб"},
    };
    for (const Case& c : cases) {
        const std::vector<Text> input = texts_of(c.words);
        EXPECT_EQ(words(sort_in_memory(input).result), words(stably_sorted(input))) << c.name;
    }
}

// Whole traces worked out by hand: each pass writes the first list, the second and an empty line.
TEST(MergeSort, TracesTheSplitAndEveryPass) {
    struct Case {
        const char* input;
        std::vector<std::string> trace;
        std::string result;
    };
    const Case cases[] = {
        // One element: nothing to merge, the second list is empty (the empty lines at the end of a
        // trace are not kept).
        {"А", {"   А"}, "А"},
        {"Б А", {"   Б", "   А", "", "   А   Б"}, "А Б"},
        // The first list is longer than half the count: its last run must still be merged.
        {"В Д А Г Б",
         {"   В   А   Б", "   Д   Г", "", "   В   Д   Б", "   А   Г", "", "   А   В   Г   Д", "   Б"},
         "А Б В Г Д"},
        // Already in order: every pass still runs, and runs of 2 and 4 form again.
        {"А Б В Г Д Е Ж З И Й К Л М Н",
         {"   А   В   Д   Ж   И   К   М", "   Б   Г   Е   З   Й   Л   Н", "", "   А   Б   Д   Е   И   Й   М   Н",
          "   В   Г   Ж   З   К   Л", "", "   А   Б   В   Г   И   Й   К   Л", "   Д   Е   Ж   З   М   Н", "",
          "   А   Б   В   Г   Д   Е   Ж   З", "   И   Й   К   Л   М   Н"},
         "А Б В Г Д Е Ж З И Й К Л М Н"},
    };
    for (const Case& c : cases) {
        const Sorted sorted = sort_in_memory(texts_of(c.input));
        EXPECT_EQ(sorted.trace, c.trace) << c.input;
        EXPECT_EQ(words(sorted.result), c.result) << c.input;
    }
}

TEST(MergeSort, KeepsTheLastWorkingListsUntilTheNextSort) {
    const Sorted sorted = sort_in_memory(texts_of("В Д А Г Б"));
    EXPECT_EQ(words_in(list_merge_state.kept.first), "А В Г Д");
    EXPECT_EQ(words_in(list_merge_state.kept.second), "Б");

    // The next sort releases them (the leak checker sees to that) and keeps its own.
    sort_in_memory(texts_of("Б А"));
    EXPECT_EQ(words_in(list_merge_state.kept.first), "А Б");
    EXPECT_EQ(words_in(list_merge_state.kept.second), "");
}

}  // namespace
