// shellsort as a user runs it: in a terminal of 80 by 25, ended with Enter.
#include <gtest/gtest.h>

#include <utility>

#include "expected_screens.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

TEST(ShellsortEndToEnd, ShowsTheTraceWaitsForEnterAndEndsWithStatusZero) {
    TmuxSession session = start_tmux(program_path("shellsort"), 80, 25);
    SessionGuard guard{session};

    // The line end of Enter scrolls the first row into the scrollback, where a user still sees it.
    const EnterRun run = press_enter_when_shown(session, shellsort_screen, {1, 25});
    EXPECT_EQ(run.screen, padded(shellsort_screen));
    EXPECT_EQ(run.cursor, std::make_pair(1, 25));
    ASSERT_TRUE(run.exit_status.has_value()) << "shellsort did not end after Enter";
    EXPECT_EQ(*run.exit_status, 0);
    EXPECT_EQ(run.left, shellsort_screen);
}

}  // namespace
