// Quadratic probing: hand-worked placements, collision counts and overflows over chosen word numbers.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "probe_table.hpp"
#include "test_text.hpp"

using namespace hashprobe;

namespace {

// The number alone decides where probing starts: the expected tables put 24 in slot 0 and both 25
// and 49 in slot 1, the remainder by 24.
struct FixtureWord {
    int number;
    WordText text;
};

// A word list of chosen numbers and texts, in the order given (newest first); the nodes live here.
struct FixtureList {
    // Sized once before linking and not grown afterwards, because every `next` points into this
    // vector's buffer. A copied FixtureList would still link into the nodes of its source.
    std::vector<WordNode> nodes;

    explicit FixtureList(std::initializer_list<FixtureWord> words) : FixtureList(std::vector<FixtureWord>(words)) {}
    explicit FixtureList(const std::vector<FixtureWord>& words) : nodes(words.size()) {
        std::size_t i = 0;
        for (const FixtureWord& word : words) {
            nodes[i].text = word.text;
            nodes[i].number = static_cast<std::int16_t>(word.number);
            // The last node ends the list: with 4 words, node 2 links to node 3 and node 3 gets
            // nullptr.
            nodes[i].next = i + 1 < nodes.size() ? &nodes[i + 1] : nullptr;
            ++i;
        }
    }
    // The pointer leads into this object, so the FixtureList must outlive its use. An empty list
    // gives nullptr because there is no element 0 to point at.
    WordList head() { return nodes.empty() ? nullptr : &nodes[0]; }
};

// "slot:word" for every filled slot, in slot order.
std::string describe(const ProbeTable& table) {
    std::string description;
    for (int i = 0; i < table_size; ++i) {
        // Length 0 is what marks a slot as free.
        if (table.slot[i].length == 0) continue;
        if (!description.empty()) description += ' ';
        description += std::to_string(i) + ':' + utf8_of(table.slot[i]);
    }
    return description;
}

// A table whose `taken` slots hold other words ("#") and whose `own` slots hold "я".
ProbeTable table_with(std::initializer_list<int> taken, std::initializer_list<int> own = {}) {
    // The expectations count on a freshly made table having only empty slots.
    ProbeTable table;
    for (int slot : taken) table.slot[slot] = "#"_t;
    // Written after `taken`, so a slot named in both lists would end up holding "я".
    for (int slot : own) table.slot[slot] = "я"_t;
    return table;
}

struct InsertCase {
    const char* name;
    ProbeTable table;
    int number;            // of the word "я"
    const char* expected;  // the table afterwards
    // Counts occupied probes, not distinct slots, so a slot met twice counts twice.
    int collisions;
    bool overflow;
};

TEST(InsertWord, ProbesHomePlusSquaresAndCountsEveryOccupiedProbe) {
    // Probe i looks at (home + i * i) modulo 24. The squares 0, 1, 4, 9, 16, 25, 36 give the
    // offsets 0, 1, 4, 9, 16, 1, 12, so from home 1 slot 13 comes at the seventh probe, after slot
    // 2 was met twice: 6 collisions. Only the offsets 0, 1, 4, 9, 12 and 16 ever occur. With all
    // six slots taken, the expected 13 collisions are the probes i = 0 to 12.
    const InsertCase cases[] = {
        {"number 1 goes home to slot 1", table_with({}), 1, "1:я", 0, false},
        {"number 24 goes to slot 0", table_with({}), 24, "0:я", 0, false},
        {"number 25 past slots 1, 2 and 5 lands in slot 10", table_with({1, 2, 5}), 25, "1:# 2:# 5:# 10:я", 3, false},
        {"the first step wraps from slot 23 to 0", table_with({23}), 23, "0:я 23:#", 1, false},
        {"the second step wraps to slot 3", table_with({23, 0}), 23, "0:# 3:я 23:#", 2, false},
        {"home + 16 comes fifth", table_with({20, 21, 0, 5}), 20, "0:# 5:# 12:я 20:# 21:#", 4, false},
        {"home + 12 comes only at the seventh probe", table_with({1, 2, 5, 10, 17}), 1, "1:# 2:# 5:# 10:# 13:я 17:#", 6,
         false},
        {"all six reachable slots taken", table_with({1, 2, 5, 10, 13, 17}), 25, "1:# 2:# 5:# 10:# 13:# 17:#", 13,
         true},
        {"its own text at home stops without a collision", table_with({}, {5}), 5, "5:я", 0, false},
        {"its own text after two others stops there", table_with({1, 2}, {5}), 25, "1:# 2:# 5:я", 2, false},
    };
    // Taken by value because insert_word changes the table, and the cases are const.
    for (InsertCase c : cases) {
        WordNode word;
        word.text = "я"_t;
        word.number = static_cast<std::int16_t>(c.number);
        FillResults results;
        insert_word(c.table, word, results);
        EXPECT_EQ(describe(c.table), c.expected) << c.name;
        EXPECT_EQ(results.collisions, c.collisions) << c.name;
        EXPECT_EQ(results.overflow, c.overflow) << c.name;
    }
}

TEST(InsertWord, AddsToTheCountsItIsGiven) {
    ProbeTable table = table_with({1});
    WordNode word;
    word.text = "я"_t;
    word.number = 1;
    // Starts from 5 so that a reset would show: slot 1 is taken, slot 2 is free, and the one
    // collision makes 6.
    FillResults results{5, false};
    insert_word(table, word, results);
    EXPECT_EQ(results.collisions, 6);
    EXPECT_FALSE(results.overflow);
}

// The numbers 1 to 24 have 24 different remainders by 24, so each word finds its home free
// whatever the order of the list.
TEST(FillTable, WordsOneToTwentyFourFillEverySlotWithoutACollision) {
    // Texts "1" to "24" for the numbers 24 down to 1.
    std::vector<WordNode> nodes(24);
    for (std::size_t i = 0; i < 24; ++i) {
        const int number = 24 - static_cast<int>(i);
        // The tens digit goes in only when there is one: 24 becomes "24", while 7 becomes "7" and
        // not "07".
        if (number >= 10) append(nodes[i].text, static_cast<unsigned char>('0' + number / 10));
        append(nodes[i].text, static_cast<unsigned char>('0' + number % 10));
        nodes[i].number = static_cast<std::int16_t>(number);
        nodes[i].next = i + 1 < 24 ? &nodes[i + 1] : nullptr;
    }
    ProbeTable table;
    FillResults results{7, true};  // a fill starts its counts afresh
    fill_table(table, &nodes[0], results);
    EXPECT_EQ(describe(table),
              "0:24 1:1 2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11 12:12 13:13 14:14 15:15 16:16 "
              "17:17 18:18 19:19 20:20 21:21 22:22 23:23");
    EXPECT_EQ(results.collisions, 0);
    EXPECT_FALSE(results.overflow);
}

TEST(FillTable, PlacesInListOrderAndStopsAfterTheFirstWordThatOverflows) {
    // `collisions` is the total over all words of one fill, not the count of its last word.
    struct Case {
        const char* name;
        std::initializer_list<FixtureWord> words;  // a vector here crashes clang 14 over the consteval texts
        const char* table;
        int collisions;
        bool overflow;
    };
    // In the first case 25 meets slots 1, 2 and 5 and lands in 10, which makes 3. In the second
    // the six words sit at their homes without a collision, so all 13 come from 25. Slot 7 missing
    // from the expected table shows that the fill stopped before the word numbered 7.
    const Case cases[] = {
        {"49, 29 and 26 take slots 1, 5 and 2 before 25 comes home to slot 1",
         {{49, "а"_t}, {29, "б"_t}, {26, "в"_t}, {25, "г"_t}},
         "1:а 2:в 5:б 10:г",
         3,
         false},
        {"the first six take every slot 25 can reach (1, 17, 13, 10, 5, 2); 7 would go home to a free slot",
         {{49, "а"_t}, {41, "б"_t}, {37, "в"_t}, {34, "г"_t}, {29, "д"_t}, {26, "е"_t}, {25, "ж"_t}, {7, "з"_t}},
         "1:а 2:е 5:д 10:г 13:в 17:б",
         13,
         true},
    };
    for (const Case& c : cases) {
        FixtureList words(c.words);
        ProbeTable table;
        FillResults results;
        fill_table(table, words.head(), results);
        EXPECT_EQ(describe(table), c.table) << c.name;
        EXPECT_EQ(results.collisions, c.collisions) << c.name;
        EXPECT_EQ(results.overflow, c.overflow) << c.name;
    }
}

TEST(FillTable, OverAnEarlierFillStopsAtEachWordsOwnText) {
    // Both numbers have home 1. The word listed first takes it, and the other moves on to slot 2.
    FixtureList words({{25, "я"_t}, {1, "а"_t}});
    ProbeTable table;
    FillResults results;
    fill_table(table, words.head(), results);
    EXPECT_EQ(describe(table), "1:я 2:а");
    EXPECT_EQ(results.collisions, 1);

    // Again without emptying: 25 finds itself at home; 1 meets 25 once, then finds itself.
    fill_table(table, words.head(), results);
    EXPECT_EQ(describe(table), "1:я 2:а");
    // Still 1 and not 2, since the second fill counts from zero although `results` is reused.
    EXPECT_EQ(results.collisions, 1);
    EXPECT_FALSE(results.overflow);
}

TEST(EmptyTable, EmptiesEverySlot) {
    // Takes in both end slots, 0 and 23, so a loop that misses either end would fail here.
    ProbeTable table = table_with({0, 5, 23});
    empty_table(table);
    EXPECT_EQ(describe(table), "");
}

}  // namespace
