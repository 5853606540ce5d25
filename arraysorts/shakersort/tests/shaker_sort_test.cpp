/*
 * Checks the trace of shaker_sort on chosen arrays, its result against a reference sort, and the
 * whole program with Enter typed. The direct tests load cells with load_framed and call the sort
 * without the frame, so the captured lines are the trace alone. The expected rows depend on the
 * silent downward passes as well, since those move letters between two traced rows.
 */
#include "shaker_sort.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arraysorts/tests/reference_sort.hpp"
#include "console/testing/memory_console.hpp"
#include "expected_screens.hpp"

using namespace arraysorts;
using namespace shakersort;

namespace {

using Lines = std::vector<std::string>;

// Only upward exchanges are traced; the labels follow the exchange position, not the bounds.
TEST(ShakerSort, TracesTheExchangesOfTheUpwardPassesOnly) {
    struct Case {
        const char* name;
        SampleChars sample;
        Lines trace;
    };
    // In the falling order the upward passes make 6, 4 and 2 exchanges. The last traced row still
    // has д before г; a final downward pass exchanges them silently, so the trace does not end
    // with the sorted row. In "бвгдежза" seven silent exchanges carry а to cell 1, and the upward
    // pass finds nothing to do.
    const Case cases[] = {
        {"falling order: 12 exchanges, labels at 2, 4 (both) and 7",
         "зжедгвба"_t,
         {
             "  Левая  L= 2;",
             "   а   ж   з   е   д   г   в   б",
             "  Левая  L= 3;",
             "   а   ж   е   з   д   г   в   б",
             "  Левая  L= 4;  Правая  R= 4;",
             "   а   ж   е   д   з   г   в   б",
             "  Правая  R= 5;",
             "   а   ж   е   д   г   з   в   б",
             "  Правая  R= 6;",
             "   а   ж   е   д   г   в   з   б",
             "  Правая  R= 7;",
             "   а   ж   е   д   г   в   б   з",
             "  Левая  L= 3;",
             "   а   б   е   ж   д   г   в   з",
             "  Левая  L= 4;  Правая  R= 4;",
             "   а   б   е   д   ж   г   в   з",
             "  Правая  R= 5;",
             "   а   б   е   д   г   ж   в   з",
             "  Правая  R= 6;",
             "   а   б   е   д   г   в   ж   з",
             "  Левая  L= 4;  Правая  R= 4;",
             "   а   б   в   д   е   г   ж   з",
             "  Правая  R= 5;",
             "   а   б   в   д   г   е   ж   з",
         }},
        {"in order: no exchange at all", "абвгдежз"_t, {}},
        {"only the downward pass has work", "бвгдежза"_t, {}},
        {"a large letter first needs the upward pass",
         "забвгдеж"_t,
         {
             "  Левая  L= 2;",
             "   а   б   з   в   г   д   е   ж",
             "  Левая  L= 3;",
             "   а   б   в   з   г   д   е   ж",
             "  Левая  L= 4;  Правая  R= 4;",
             "   а   б   в   г   з   д   е   ж",
             "  Правая  R= 5;",
             "   а   б   в   г   д   з   е   ж",
             "  Правая  R= 6;",
             "   а   б   в   г   д   е   з   ж",
             "  Правая  R= 7;",
             "   а   б   в   г   д   е   ж   з",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CharArray cells = load_framed(c.sample);
        const MemoryRun run = run_in_memory([&] { shaker_sort(cells, 9); });
        EXPECT_EQ(all_lines(run), c.trace);
        EXPECT_EQ(run.exit_status, 0);
    }
}

// Cell 9 belongs to the rows but never to the sort: a letter put there stays and shows at the end.
TEST(ShakerSort, ShowsTheNinthCellWithoutSortingIt) {
    CharArray cells = load_framed("абвгдзеж"_t);
    // Set after load_framed, which writes byte 0 there. As а is the smallest letter, a sort that
    // took in cell 9 would move it forward.
    cells.cell[9] = "а"_c;
    const MemoryRun run = run_in_memory([&] { shaker_sort(cells, 9); });
    // The downward pass silently exchanges з and е at cells 6 and 7; the upward pass then
    // exchanges з and ж at 7 and 8, the single traced step.
    const Lines expected = {
        "  Правая  R= 7;",
        "   а   б   в   г   д   е   ж   з   а",
    };
    EXPECT_EQ(all_lines(run), expected);
    EXPECT_EQ(cells.cell[9], "а"_c);
}

TEST(ShakerSort, EndsInTheOrderOfAReferenceSort) {
    // The 8 is the number of cells in order afterwards; the 9 handed to shaker_sort has no effect
    // on its range.
    expect_sorts_like_reference(8, on_framed_cells([](CharArray& cells) { shaker_sort(cells, 9); }));
}

TEST(ShakersortProgram, WritesTheWholeScreenAndEndsAfterEnter) {
    const MemoryRun run = run_in_memory([] { run_shakersort(framed_sample); }, {"\r"});
    EXPECT_EQ(all_lines(run), shakersort_screen);
    EXPECT_TRUE(run.scrolled_off.empty());
    EXPECT_EQ(run.column, 1);
    EXPECT_EQ(run.line, 18);
    EXPECT_EQ(run.exit_status, 0);
    // Zero keys left shows that the program did read the Enter.
    EXPECT_EQ(run.keys_left, 0);
}

}  // namespace
