#include "text_list.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "test_lists.hpp"

using namespace listmerge;

// Every allocation of this test program is counted, so that a test sees nodes come and go in every
// build, not only under a leak checker.
namespace {
std::atomic<long> live_allocations{0};
}

void* operator new(std::size_t size) {
    void* block = std::malloc(size > 0 ? size : 1);
    if (block == nullptr) throw std::bad_alloc();
    ++live_allocations;
    return block;
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    void* block = std::malloc(size > 0 ? size : 1);
    if (block != nullptr) ++live_allocations;
    return block;
}

void operator delete(void* block) noexcept {
    if (block == nullptr) return;
    --live_allocations;
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept { operator delete(block); }

// Nodes that a source list is expected to lose are checked by the leak checker the in-process suite
// runs under: these tests release only the lists they still hold.

namespace {

bool shares_a_node(TextList list, TextList other) {
    for (const TextNode* a : nodes_in(list))
        for (const TextNode* b : nodes_in(other))
            if (a == b) return true;
    return false;
}

TEST(TextList, BuildListCopiesTheCurrentSample) {
    const SampleTexts saved = list_merge_state.sample;
    SampleTexts sample;
    const std::vector<Text> letters = texts_of("Я Б В Г Д Е Ж З И Й К Л М Н");
    for (int i = 1; i <= sample_count; ++i) sample.text[i] = letters[static_cast<std::size_t>(i - 1)];
    list_merge_state.sample = sample;

    struct Case {
        int n;
        std::string expected;
    };
    const Case cases[] = {
        {1, "Я"},
        {3, "Я Б В"},
        {14, "Я Б В Г Д Е Ж З И Й К Л М Н"},
        {15, "Я Б В Г Д Е Ж З И Й К Л М Н"},  // the sample has no more
        {0, ""},
    };
    for (const Case& c : cases) {
        TextList list = build_list(c.n);
        EXPECT_EQ(words_in(list), c.expected) << "n = " << c.n;
        release_list(list);
    }
    list_merge_state.sample = saved;
}

TEST(TextList, CountList) {
    struct Case {
        const char* words;
        int expected;
    };
    const Case cases[] = {{"", 0}, {"А", 1}, {"А Б", 2}, {"С О Р Т И Р У Е М С П И С О", 14}};
    for (const Case& c : cases) {
        TextList list = list_of(c.words);
        EXPECT_EQ(count_list(list), c.expected) << c.words;
        release_list(list);
    }
}

TEST(TextList, PrintListWritesFourColumnFieldsWithoutLineEnd) {
    struct Case {
        const char* words;
        std::string line;
        int column;
    };
    const Case cases[] = {
        {"", "", 1},
        {"К", "   К", 5},
        {"К О Т", "   К   О   Т", 13},
        {"Кот АБВГД а", " КотАБВГД   а", 14},  // a text longer than its field is written whole
    };
    for (const Case& c : cases) {
        TextList list = list_of(c.words);
        const MemoryRun run = run_in_memory([&] { print_list(list); });
        EXPECT_EQ(run.lines.at(0), c.line) << c.words;
        EXPECT_EQ(run.line, 1) << c.words;
        EXPECT_EQ(run.column, c.column) << c.words;
        EXPECT_EQ(words_in(list), c.words);
        release_list(list);
    }
}

// Two equal texts are the same bytes, so which list a copy of one came from cannot be seen: the cases
// with equal elements check that none is lost or repeated.
TEST(TextList, MergeListsMergesCopiesInOrderAndLeavesItsInputs) {
    struct Case {
        const char* a;
        const char* b;
        std::string expected;
    };
    const Case cases[] = {
        {"", "", ""},
        {"", "А В", "А В"},
        {"Б Г", "", "Б Г"},
        {"А В Д", "Б Г Е", "А Б В Г Д Е"},
        {"Б", "А В", "А Б В"},
        {"Е Ж З", "А Б", "А Б Е Ж З"},
        {"А А", "А", "А А А"},
        {"А Б Б", "Б В", "А Б Б Б В"},
        {"Аб", "А", "А Аб"},        // a proper prefix is the smaller
        {"а", "Я", "Я а"},          // every capital before every small letter
        {"Я я", "п р", "Я п р я"},  // and the small letters run on past the pseudographics
    };
    for (const Case& c : cases) {
        TextList a = list_of(c.a);
        TextList b = list_of(c.b);
        const auto a_nodes = nodes_in(a);
        const auto b_nodes = nodes_in(b);

        TextList merged = merge_lists(a, b);
        EXPECT_EQ(words_in(merged), c.expected) << c.a << " + " << c.b;
        EXPECT_EQ(words_in(a), c.a);
        EXPECT_EQ(words_in(b), c.b);
        EXPECT_EQ(nodes_in(a), a_nodes);
        EXPECT_EQ(nodes_in(b), b_nodes);
        EXPECT_FALSE(shares_a_node(merged, a) || shares_a_node(merged, b)) << c.a << " + " << c.b;

        release_list(merged);
        release_list(a);
        release_list(b);
    }
}

TEST(TextList, CopyRangeCopiesPositionsFromOne) {
    struct Case {
        const char* list;
        int from;
        int count;
        std::string expected;
    };
    const Case cases[] = {
        {"К О Т", 1, 3, "К О Т"}, {"К О Т", 2, 1, "О"}, {"К О Т", 2, 5, "О Т"},  // cut at the end of the list
        {"К О Т", 3, 2, "Т"},                                                    // from the last element
        {"К О Т", 4, 1, ""},                                                     // one past the last
        {"К О Т", 9, 2, ""},      {"К О Т", 1, 0, ""},  {"", 1, 1, ""},         {"Д А Б В Г Е", 3, 2, "Б В"},
    };
    for (const Case& c : cases) {
        TextList list = list_of(c.list);
        const auto nodes = nodes_in(list);
        TextList copy = copy_range(list, c.from, c.count);
        EXPECT_EQ(words_in(copy), c.expected) << c.list << " from " << c.from << " count " << c.count;
        EXPECT_EQ(words_in(list), c.list);
        EXPECT_EQ(nodes_in(list), nodes);
        EXPECT_FALSE(shares_a_node(copy, list));
        release_list(copy);
        release_list(list);
    }
}

TEST(TextList, SplitRunsDealsRunsAlternatelyAndConsumesTheSource) {
    struct Case {
        const char* source;
        int run_length;
        std::string first;
        std::string second;
    };
    const Case cases[] = {
        {"С О Р Т И Р У Е М С П И С О", 1, "С Р И У М П С", "О Т Р Е С И О"},
        {"А Б В Г Д Е Ж", 2, "А Б Д Е", "В Г Ж"},
        {"А Б В Г Д", 3, "А Б В", "Г Д"},
        {"А Б В Г Д Е Ж З И", 4, "А Б В Г И", "Д Е Ж З"},
        {"Б А", 1, "Б", "А"},
        // A source no longer than one run: everything goes to the first list, nothing is lost.
        {"А", 1, "А", ""},
        {"А Б", 2, "А Б", ""},
        {"А Б В", 5, "А Б В", ""},
        {"", 1, "", ""},
        // A run length below 1 deals single elements.
        {"А Б В", 0, "А В", "Б"},
        {"А Б В", -3, "А В", "Б"},
    };
    for (const Case& c : cases) {
        const ListPair lists = split_runs(list_of(c.source), c.run_length);
        EXPECT_EQ(words_in(lists.first), c.first) << c.source << " by " << c.run_length;
        EXPECT_EQ(words_in(lists.second), c.second) << c.source << " by " << c.run_length;
        release_list(lists.first);
        release_list(lists.second);
    }
}

TEST(TextList, FreeListReleasesEveryNode) {
    struct Case {
        const char* words;
        long nodes;
    };
    for (const Case& c : {Case{"", 0}, Case{"А", 1}, Case{"С О Р Т И Р У Е М С П И С О", 14}}) {
        const long before = live_allocations;
        const TextList list = list_of(c.words);
        EXPECT_EQ(live_allocations - before, c.nodes) << c.words;
        free_list(list);
        EXPECT_EQ(live_allocations, before) << c.words;
    }
}

}  // namespace
