/*
 * Checks sift alone on hand-made cells, then the whole program through a console held in memory.
 * Both go through the global heap_program: load_cells fills it and cells_as_text reads it back
 * around a direct sift, while run_heapsort resets and fills it by itself. The sorted cells it
 * leaves there are what the last test reads.
 */
#include "heap_sort.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arraysorts/tests/reference_sort.hpp"
#include "console/testing/memory_console.hpp"
#include "expected_screens.hpp"

using namespace arraysorts;
using namespace heapsort;

namespace {

using Lines = std::vector<std::string>;

void load_cells(const SampleChars& letters) {
    // Clears what the previous case left, so cells past the new letters hold 0.
    heap_program = HeapSortProgram{};
    for (int i = 1; i <= letters.length; ++i) heap_program.cells.cell[i] = letters.bytes[i - 1];
}

SampleChars cells_as_text(int count) {
    SampleChars text;
    for (int i = 1; i <= count; ++i) append(text, heap_program.cells.cell[i]);
    return text;
}

TEST(Sift, MovesTheCellDownAlongTheLargerChildWithinTheBound) {
    struct Case {
        const char* name;
        SampleChars before;
        int left;
        int right;
        SampleChars after;
    };
    // In "аягвбжде" the letters я, в and е move up from cells 2, 4 and 8, and а lands in cell 8.
    // In "абя" the bound 2 hides я, so б moves up instead.
    const Case cases[] = {
        {"takes the larger child", "абв"_t, 1, 3, "вба"_t},
        {"stops at a smaller child", "вба"_t, 1, 3, "вба"_t},
        {"on equal children takes the left one", "аббв"_t, 1, 4, "бвба"_t},
        {"never looks past the bound", "абя"_t, 1, 2, "бая"_t},
        {"down two levels", "аягвбжде"_t, 1, 8, "явгебжда"_t},
        {"from inside the array", "яабвг"_t, 2, 5, "ягбва"_t},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load_cells(c.before);
        sift(c.left, c.right);
        // Compares the full length, so a change outside the bound fails too.
        EXPECT_EQ(cells_as_text(c.before.length), c.after);
    }
}

// The building phase writes nothing: the row after the empty line already shows the first exchange.
TEST(HeapSortProgram, WritesTheUnsortedRowAnEmptyLineAndNineRows) {
    struct Case {
        const char* name;
        SampleChars sample;
        Lines screen;
    };
    // The ordered array becomes the heap йижздевагб; then й goes to cell 10 and б sinks from the
    // root to cell 9, which gives the row starting with и.
    const Case cases[] = {
        {"the built-in sample", heap_sample, heapsort_screen},
        {"an array in order",
         "абвгдежзий"_t,
         {
             "   а   б   в   г   д   е   ж   з   и   й",
             "",
             "   и   з   ж   г   д   е   в   а   б   й",
             "   з   д   ж   г   б   е   в   а   и   й",
             "   ж   д   е   г   б   а   в   з   и   й",
             "   е   д   в   г   б   а   ж   з   и   й",
             "   д   г   в   а   б   е   ж   з   и   й",
             "   г   б   в   а   д   е   ж   з   и   й",
             "   в   б   а   г   д   е   ж   з   и   й",
             "   б   а   в   г   д   е   ж   з   и   й",
             "   а   б   в   г   д   е   ж   з   и   й",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryRun run = run_in_memory([&] { run_heapsort(c.sample); }, {"\r"});
        EXPECT_EQ(all_lines(run), c.screen);
        EXPECT_TRUE(run.scrolled_off.empty());
        EXPECT_EQ(run.column, 1);
        EXPECT_EQ(run.line, 13);  // under the last row, moved down once more by Enter
        EXPECT_EQ(run.exit_status, 0);
        EXPECT_EQ(run.keys_left, 0);
    }
}

TEST(HeapSortProgram, EndsInTheOrderOfAReferenceSort) {
    expect_sorts_like_reference(heap_cells, [](const SampleChars& sample) {
        run_in_memory([&] { run_heapsort(sample); }, {"\r"});
        // Returned by value, since the next run resets heap_program.
        return heap_program.cells;
    });
}

}  // namespace
