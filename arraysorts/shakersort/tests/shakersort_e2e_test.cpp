// shakersort as a user runs it: in a terminal of 80 by 25, ended with Enter.
#include <gtest/gtest.h>

#include <utility>

#include "expected_screens.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

TEST(ShakersortEndToEnd, ShowsTheTraceWaitsForEnterAndEndsWithStatusZero) {
    TmuxSession session = start_tmux(program_path("shakersort"), 80, 25);
    SessionGuard guard{session};

    const EnterRun run = press_enter_when_shown(session, shakersort_screen, {1, 17});
    EXPECT_EQ(run.screen, padded(shakersort_screen));
    EXPECT_EQ(run.cursor, std::make_pair(1, 17));
    ASSERT_TRUE(run.exit_status.has_value()) << "shakersort did not end after Enter";
    EXPECT_EQ(*run.exit_status, 0);
    EXPECT_EQ(run.left, shakersort_screen);
}

}  // namespace
