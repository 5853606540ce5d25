/*
 * Tests the sort at two levels: shell_sort called directly on loaded cells, for its trace and
 * final order, and run_shellsort as a whole program, for its screen, cursor and exit status. Both
 * run on the in-memory console. The tests share the global shell_program, so its row counter
 * carries over from one to the next unless it is reset.
 */
#include "shell_sort.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arraysorts/tests/reference_sort.hpp"
#include "console/testing/memory_console.hpp"
#include "expected_screens.hpp"

using namespace arraysorts;
using namespace shellsort;

namespace {

using Lines = std::vector<std::string>;

// Every insertion writes a row, so an ordered array gives the full trace with unchanged rows.
TEST(ShellSort, WritesEighteenRowsAndThreeHeadingsForAnOrderedArray) {
    shell_program = ShellSortProgram{};
    CharArray cells = load_framed("абвгдежз"_t);
    const MemoryRun run = run_in_memory([&] { shell_sort(cells, 8); });
    const std::string row = "   а   б   в   г   д   е   ж   з";
    const Lines expected = {
        "          3-я сортировка",  row, row, row, row, row, row,
        "           2-я сортировка", row, row, row, row, row, row,
        "           1-я сортировка", row, row, row, row, row, row,
    };
    EXPECT_EQ(all_lines(run), expected);
    // Only rows are counted, not headings: 3 passes of 6 rows give 18, while the output has 21
    // lines.
    EXPECT_EQ(shell_program.row_counter, 18);
}

TEST(ShellSort, EndsInTheOrderOfAReferenceSort) {
    expect_sorts_like_reference(8, on_framed_cells([](CharArray& cells) {
                                    // Runs once per sample, so no sort starts from the count the
                                    // one before it left.
                                    shell_program = ShellSortProgram{};
                                    shell_sort(cells, 8);
                                }));
}

TEST(ShellsortProgram, WritesTheWholeScreenAndEndsAfterEnter) {
    const MemoryRun run = run_in_memory([] { run_shellsort(framed_sample); }, {"\r"});
    EXPECT_EQ(all_lines(run), shellsort_screen);
    // The line end of Enter comes on the bottom line, so just the top row scrolls off.
    EXPECT_EQ(run.scrolled_off, Lines{shellsort_screen.front()});
    EXPECT_EQ(run.column, 1);
    EXPECT_EQ(run.line, 25);
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.keys_left, 0);
}

// The row count belongs to the program: a second run places its headings as the first did.
TEST(ShellsortProgram, StartsTheRowCountAgainOnEveryRun) {
    // A stale count makes even the first run fail if run_shellsort started from the counter it
    // finds.
    shell_program.row_counter = 5;
    for (int run_number = 1; run_number <= 2; ++run_number) {
        SCOPED_TRACE(run_number);
        const MemoryRun run = run_in_memory([] { run_shellsort(framed_sample); }, {"\r"});
        EXPECT_EQ(all_lines(run), shellsort_screen);
    }
}

}  // namespace
