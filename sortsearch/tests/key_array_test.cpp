/*
 * Checks the sort against std::sort and the search against positions worked out by hand. The sort
 * cases go from a sample through fill_cell and quick_sort, and the resulting cells are compared as
 * plain byte strings with what reference_sort makes of the same sample. The search cases skip
 * sorting and start from arrays that are written in ascending order, so a failure there points at
 * the halving and not at the sort.
 */
#include "key_array.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "samples.hpp"
#include "sort_search.hpp"

using namespace sortsearch;

namespace {

// Drops the unused cell 0, so position 1 becomes element 0, the same layout reference_sort
// returns.
std::vector<std::string> cell_bytes(const KeyArray& cells) {
    std::vector<std::string> bytes;
    for (int i = 1; i <= key_count; ++i) bytes.emplace_back(cells.cell[i].view());
    return bytes;
}

// The independent reference: the values cut to a cell's 15 bytes, positions lo..hi put in order by
// std::string's comparison (bytes as unsigned values, a proper prefix first), the rest left in place.
std::vector<std::string> reference_sort(const SampleTexts& sample, int lo, int hi) {
    std::vector<std::string> bytes;
    // The cut comes before the sort because quick_sort sees only the cut cells: values that differ
    // from byte 16 on must count as equal here too.
    for (int i = 1; i <= key_count; ++i) bytes.push_back(std::string(sample.value[i].view()).substr(0, 15));
    // Positions count from 1 and hi is included, while the iterators count from 0 and exclude the
    // end. For lo 4 and hi 9 this orders elements 3 to 8, and the reversed letters Л К Й И З Ж
    // there become Ж З И Й К Л.
    std::sort(bytes.begin() + (lo - 1), bytes.begin() + hi);
    return bytes;
}

// lo and hi are the inclusive cell positions handed to quick_sort; cells outside them must keep
// their sample values.
struct SortCase {
    const char* name;
    SampleTexts sample;
    int lo;
    int hi;
};

// Equal cells hold the same bytes, so these cases cannot tell whether equal values changed places,
// only that none was lost or repeated.
TEST(QuickSort, AgreesWithAReferenceSortOfTheCutValues) {
    const SortCase cases[] = {
        {"built-in sample", builtin_sample, 1, 15},
        {"all equal",
         sample_of(
             {"Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t, "Ж"_t}),
         1, 15},
        {"ordered",
         sample_of(
             {"А"_t, "Б"_t, "В"_t, "Г"_t, "Д"_t, "Е"_t, "Ж"_t, "З"_t, "И"_t, "Й"_t, "К"_t, "Л"_t, "М"_t, "Н"_t, "О"_t}),
         1, 15},
        {"reversed",
         sample_of(
             {"О"_t, "Н"_t, "М"_t, "Л"_t, "К"_t, "Й"_t, "И"_t, "З"_t, "Ж"_t, "Е"_t, "Д"_t, "Г"_t, "В"_t, "Б"_t, "А"_t}),
         1, 15},
        {"three letters repeated",
         sample_of(
             {"В"_t, "А"_t, "В"_t, "А"_t, "Б"_t, "В"_t, "А"_t, "Б"_t, "Б"_t, "А"_t, "В"_t, "В"_t, "А"_t, "Б"_t, "А"_t}),
         1, 15},
        {"two values only",
         sample_of(
             {"Я"_t, "А"_t, "А"_t, "Я"_t, "Я"_t, "А"_t, "Я"_t, "А"_t, "А"_t, "А"_t, "Я"_t, "Я"_t, "А"_t, "Я"_t, "А"_t}),
         1, 15},
        // The first two differ only in their 16th byte, so as cells they are equal; the third is the
        // cut form itself and the fourth a proper prefix of it.
        {"values longer than a cell",
         sample_of({"ПРОГРАММИРОВАНИЯ"_t, "Я"_t, "ПРОГРАММИРОВАНИЕ"_t, "А"_t, "ПРОГРАММИРОВАНИ"_t, "П"_t,
                    "ПРОГРАММИРОВАН"_t, "ЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯЯ"_t, "Р"_t, "ПР"_t, "Б"_t, "ПРОГРАММИРОВАНИЕ"_t,
                    "ПРОГРАММИРОВАНИ"_t, "О"_t, "ПРОГРАММИРОВАНИЙ"_t}),
         1, 15},
        // Capitals end at Я (0x9F) and lower case starts at а (0xA0); п (0xAF) and р (0xE0) have the
        // box-drawing bytes between them, and Ё ё (0xF0, 0xF1) come after я (0xEF).
        {"capital and lower-case boundary",
         sample_of({"а"_t, "Я"_t, "р"_t, "п"_t, "Ё"_t, "я"_t, "А"_t, "ё"_t, "Ю"_t, "б"_t, "е"_t, "Е"_t, "░"_t, "Яа"_t,
                    "Z"_t}),
         1, 15},
        {"a part only",
         sample_of(
             {"О"_t, "Н"_t, "М"_t, "Л"_t, "К"_t, "Й"_t, "И"_t, "З"_t, "Ж"_t, "Е"_t, "Д"_t, "Г"_t, "В"_t, "Б"_t, "А"_t}),
         4, 9},
        {"a single cell", builtin_sample, 7, 7},
        {"the last two cells", builtin_sample, 14, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyArray cells;
        // All 15 cells are filled even when only a part is sorted, so that the comparison also
        // catches a write outside lo..hi.
        for (int i = 1; i <= key_count; ++i) fill_cell(cells, c.sample, i);
        quick_sort(c.lo, c.hi, cells);
        EXPECT_EQ(cell_bytes(cells), reference_sort(c.sample, c.lo, c.hi));
    }
}

// The cells must be ascending over 1..n, as nothing sorts them before the search. The key is wider
// than a cell, so passing it to binary_search is what cuts it to 15 bytes.
struct SearchCase {
    const char* name;
    KeyArray cells;
    int n;
    ShortText<255> key;
    int expected;
};

// With repeats the expected position follows from the midpoints. In the 15 repeats, В is looked
// for at 8 (Б, too small) and then at 12, a match, although the first В stands at 9. А goes 8, 4,
// 2 and stops at 2, not at 1.
TEST(BinarySearch, FindsThePositionTheHalvingMeetsFirst) {
    const KeyArray alphabet = cells_of(
        {"А"_t, "Б"_t, "В"_t, "Г"_t, "Д"_t, "Е"_t, "Ж"_t, "З"_t, "И"_t, "Й"_t, "К"_t, "Л"_t, "М"_t, "Н"_t, "О"_t});
    const KeyArray all_ie = cells_of(
        {"Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t});
    const KeyArray repeats = cells_of(
        {"А"_t, "А"_t, "А"_t, "Б"_t, "Б"_t, "Б"_t, "Б"_t, "Б"_t, "В"_t, "В"_t, "В"_t, "В"_t, "Г"_t, "Г"_t, "Г"_t});
    // The two long values differ by one byte at the cell limit: 14 bytes at position 13 and 15
    // bytes at position 14. A 16-byte key cut to 15 must therefore give 14, and the 14-byte key
    // must give 13.
    const KeyArray long_values = cells_of({"А"_t, "Б"_t, "В"_t, "Г"_t, "Д"_t, "Е"_t, "Ж"_t, "З"_t, "И"_t, "Й"_t, "К"_t,
                                           "Л"_t, "ПРОГРАММИРОВАН"_t, "ПРОГРАММИРОВАНИ"_t, "Я"_t});
    const SearchCase cases[] = {
        {"15 equal cells that are the key", all_ie, 15, "Е"_t, 8},
        {"15 equal cells that are not the key", all_ie, 15, "Ж"_t, 0},
        {"the lower-case form of the cells", all_ie, 15, "е"_t, 0},
        {"found at the third halving", alphabet, 15, "Е"_t, 6},
        {"first cell", alphabet, 15, "А"_t, 1},
        {"last cell", alphabet, 15, "О"_t, 15},
        {"the middle cell at once", alphabet, 15, "З"_t, 8},
        {"smaller than every cell", alphabet, 15, " "_t, 0},
        {"greater than every cell", alphabet, 15, "Я"_t, 0},
        {"between two cells", alphabet, 15, "ЕЕ"_t, 0},
        {"the empty text", alphabet, 15, ""_t, 0},
        {"outside the first n cells", alphabet, 10, "Н"_t, 0},
        {"inside the first n cells", alphabet, 10, "Д"_t, 5},
        {"no cells", alphabet, 0, "А"_t, 0},
        {"repeats met from above", repeats, 15, "В"_t, 12},
        {"repeats met from below", repeats, 15, "А"_t, 2},
        {"repeats met at the middle", repeats, 15, "Б"_t, 8},
        {"repeats in an even count of cells", repeats, 10, "Б"_t, 5},
        {"repeats below an even count of cells", repeats, 10, "А"_t, 2},
        {"a key cut to the cell's 15 bytes", long_values, 15, "ПРОГРАММИРОВАНИЕ"_t, 14},
        {"a key that is a proper prefix", long_values, 15, "ПРОГРАММИРОВАН"_t, 13},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(binary_search(c.cells, c.n, c.key), c.expected);
    }
}

}  // namespace
