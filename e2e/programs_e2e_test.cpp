// Every program that waits for a line, as a user runs it in a real 80x25 terminal: the whole screen and
// the cursor while it waits, the same after some typing, then after Enter its exit status, everything
// it left (the scrollback included), the screen and the cursor. One row a program; which programs wait
// for a line comes from the table of programs, so a program added there without a row here fails.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "e2e/line_program_runs.hpp"
#include "testsupport/programs.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;
using Cell = ScreenCell;

// `screen` with `typed` echoed at the end of line `line`, where the cursor waits.
Lines with_echo(Lines screen, int line, const std::string& typed) {
    if (static_cast<int>(screen.size()) < line) screen.resize(static_cast<std::size_t>(line));
    screen[static_cast<std::size_t>(line - 1)] += typed;
    return screen;
}

class LineProgramInTerminal : public testing::TestWithParam<ProgramCase> {};

}  // namespace

TEST_P(LineProgramInTerminal, ShowsItsScreenTakesTypingAndEndsAfterEnter) {
    const LineProgramRun* expected = line_program_run(GetParam().name);
    ASSERT_NE(expected, nullptr) << GetParam().name << " reads a line but has no row in this test";
    TmuxSession session = start_tmux(program_command(expected->program));
    SessionGuard guard{session};

    Lines shown = *expected->screen;
    Cell cursor = expected->cursor;
    if (!expected->typed.empty()) {
        const ShownScreen before = wait_for_screen_and_cursor(session, shown, cursor);
        EXPECT_EQ(before.screen, padded(shown));
        EXPECT_EQ(before.cursor, cursor);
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

INSTANTIATE_TEST_SUITE_P(Programs, LineProgramInTerminal, testing::ValuesIn(line_programs()), NamedByProgram{});
