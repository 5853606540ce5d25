/*
 * Checks on the in-memory console how a row of cells is laid out, and what start_frame and
 * finish_frame write around a sort.
 */
#include "char_array.hpp"

#include <gtest/gtest.h>

#include "console/testing/memory_console.hpp"

using namespace arraysorts;

TEST(CharArray, ShowRowRightAlignsEveryCellInFourColumns) {
    CharArray cells = load_framed("ёж"_t);  // a short sample leaves byte 0 in the rest
    const MemoryRun run = run_in_memory([&] { show_row(cells, 9); });
    EXPECT_EQ(run.lines[0], "   ё   ж");
    const unsigned char* row = run.screen->cells[0];
    // Cell n fills indexes 4n - 4 to 4n - 1, its character last: cell 3 ends at index 11.
    for (int cell = 3; cell <= 9; ++cell) EXPECT_EQ(row[4 * cell - 1], 0) << cell;  // empty, not blank
    EXPECT_EQ(row[4 * 9 - 2], ' ');
    EXPECT_EQ(run.line, 2);
    EXPECT_EQ(run.column, 1);
}

TEST(CharArray, TheFrameAroundASortThatWritesNothing) {
    const MemoryRun with_gap = run_in_memory(
        [] {
            // The letters stay unsorted, so the row under the closing heading must repeat the
            // first one.
            CharArray cells = start_frame("вба"_t);
            finish_frame(cells, true);
        },
        {"\r"});
    const std::vector<std::string> expected = {"   в   б   а", "", "       Отсортированный массив", "   в   б   а"};
    EXPECT_EQ(all_lines(with_gap), expected);
    const MemoryRun without = run_in_memory(
        [] {
            CharArray cells = start_frame("вба"_t);
            finish_frame(cells, false);
        },
        {"\r"});
    // With false only the empty line, expected[1], goes away.
    EXPECT_EQ(all_lines(without), (std::vector<std::string>{expected[0], expected[2], expected[3]}));
    EXPECT_EQ(without.line, 5);  // the row leaves the cursor on line 4, Enter moves it on
}
