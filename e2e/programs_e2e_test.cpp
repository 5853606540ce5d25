// Every program that waits for a line, as a user runs it in a real 80x25 terminal: the whole screen and
// the cursor while it waits, the same after some typing, then after Enter its exit status, everything
// it left (the scrollback included), the screen and the cursor. One row a program; which programs wait
// for a line comes from the table of programs, so a program added there without a row here fails.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "arraysorts/heapsort/tests/expected_screens.hpp"
#include "arraysorts/selectsort/tests/expected_screens.hpp"
#include "arraysorts/shakersort/tests/expected_screens.hpp"
#include "arraysorts/shellsort/tests/expected_screens.hpp"
#include "listmerge/tests/expected_screens.hpp"
#include "sortsearch/tests/expected_screens.hpp"
#include "testsupport/programs.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;
using Cell = std::pair<int, int>;  // column, line; both from 1

struct LineProgramRun {
    const char* program;
    const Lines* screen;  // while it waits for the line
    Cell cursor;          // where it waits
    std::string typed;    // typed before Enter and echoed at the cursor; "" for none
    Cell typed_cursor;    // the cursor after the echo
    int scrolled;         // lines the line end of Enter scrolls off the top
    Cell end_cursor;      // the cursor once the program has ended
};

const LineProgramRun runs[] = {
    {"listmerge", &listmerge_screen, {57, 15}, "", {57, 15}, 0, {1, 16}},
    {"sortsearch", &sortsearch_screen, {44, 6}, "да", {46, 6}, 0, {1, 7}},
    {"selectsort", &selectsort_screen, {1, 20}, "ok", {3, 20}, 0, {1, 21}},
    {"shakersort", &shakersort_screen, {1, 17}, "", {1, 17}, 0, {1, 18}},
    // The line end of Enter scrolls the first row into the scrollback, where a user still sees it.
    {"shellsort", &shellsort_screen, {1, 25}, "", {1, 25}, 1, {1, 25}},
    {"heapsort", &heapsort_screen, {1, 12}, "", {1, 12}, 0, {1, 13}},
};

const LineProgramRun* run_of(const char* program) {
    for (const LineProgramRun& run : runs)
        if (std::string(run.program) == program) return &run;
    return nullptr;
}

std::vector<ProgramCase> line_programs() {
    std::vector<ProgramCase> programs;
    for (const ProgramCase& program : suite_programs)
        if (program.reads_line) programs.push_back(program);
    return programs;
}

// `screen` with `typed` echoed at the end of line `line`, where the cursor waits.
Lines with_echo(Lines screen, int line, const std::string& typed) {
    if (static_cast<int>(screen.size()) < line) screen.resize(static_cast<std::size_t>(line));
    screen[static_cast<std::size_t>(line - 1)] += typed;
    return screen;
}

class LineProgramInTerminal : public testing::TestWithParam<ProgramCase> {};

}  // namespace

TEST_P(LineProgramInTerminal, ShowsItsScreenTakesTypingAndEndsAfterEnter) {
    const LineProgramRun* expected = run_of(GetParam().name);
    ASSERT_NE(expected, nullptr) << GetParam().name << " reads a line but has no row in this test";
    const std::string path = program_path(expected->program);
    TmuxSession session = start_tmux("'" + path + "'");
    SessionGuard guard{session};

    Lines shown = *expected->screen;
    Cell cursor = expected->cursor;
    if (!expected->typed.empty()) {
        EXPECT_EQ(wait_for_screen(session, shown), padded(shown));
        EXPECT_EQ(cursor_position(session), cursor);
        send_keys(session, expected->typed, true);
        shown = with_echo(shown, cursor.second, expected->typed);
        cursor = expected->typed_cursor;
    }
    const EnterRun run = press_enter_when_shown(session, shown, cursor);
    EXPECT_EQ(run.screen, padded(shown));
    EXPECT_EQ(run.cursor, cursor);
    ASSERT_TRUE(run.exit_status.has_value()) << expected->program << " did not end after Enter";
    EXPECT_EQ(*run.exit_status, 0);
    EXPECT_EQ(run.left, shown);
    EXPECT_EQ(capture_screen(session), padded(Lines(shown.begin() + expected->scrolled, shown.end())));
    EXPECT_EQ(cursor_position(session), expected->end_cursor);
}

INSTANTIATE_TEST_SUITE_P(Programs, LineProgramInTerminal, testing::ValuesIn(line_programs()),
                         [](const testing::TestParamInfo<ProgramCase>& test) { return std::string(test.param.name); });
