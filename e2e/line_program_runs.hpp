// line_program_runs.hpp: how each program that waits for a line is seen in an 80x25 terminal, one row
// a program: its screen and cursor while it waits, what is typed and where the cursor goes, and how it
// ends. The one table of these runs: the end-to-end test in tmux and the page's test in a browser both
// take their expected screens from it (the page's through web/tests/expected_screens_json.cpp), and
// the Windows edition's test the screen each program waits on. line_program_run(name) finds a row, or
// gives nullptr for a program that has none.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "arraysorts/heapsort/tests/expected_screens.hpp"
#include "arraysorts/selectsort/tests/expected_screens.hpp"
#include "arraysorts/shakersort/tests/expected_screens.hpp"
#include "arraysorts/shellsort/tests/expected_screens.hpp"
#include "listmerge/tests/expected_screens.hpp"
#include "sortsearch/tests/expected_screens.hpp"

using ScreenCell = std::pair<int, int>;  // column, line; both from 1

struct LineProgramRun {
    const char* program;
    const std::vector<std::string>* screen;  // while it waits for the line
    ScreenCell cursor;                       // where it waits
    std::string typed;                       // typed before Enter and echoed at the cursor; "" for none
    ScreenCell typed_cursor;                 // the cursor after the echo
    int scrolled;                            // lines the line end of Enter scrolls off the top
    ScreenCell end_cursor;                   // the cursor once the program has ended
};

inline const LineProgramRun line_program_runs[] = {
    {"listmerge", &listmerge_screen, {57, 15}, "", {57, 15}, 0, {1, 16}},
    {"sortsearch", &sortsearch_screen, {44, 6}, "да", {46, 6}, 0, {1, 7}},
    {"selectsort", &selectsort_screen, {1, 20}, "ok", {3, 20}, 0, {1, 21}},
    {"shakersort", &shakersort_screen, {1, 17}, "", {1, 17}, 0, {1, 18}},
    // The line end of Enter scrolls the first row into the scrollback, where a user still sees it.
    {"shellsort", &shellsort_screen, {1, 25}, "", {1, 25}, 1, {1, 25}},
    {"heapsort", &heapsort_screen, {1, 12}, "", {1, 12}, 0, {1, 13}},
};

inline const LineProgramRun* line_program_run(std::string_view program) {
    for (const LineProgramRun& run : line_program_runs)
        if (program == run.program) return &run;
    return nullptr;
}
