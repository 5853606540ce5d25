// The built program in a real 80x25 terminal: the whole screen, the cursor and the exit status.
#include <gtest/gtest.h>

#include <utility>

#include "expected_screens.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

TEST(ListMergeEndToEnd, TracesTheSortAndEndsAfterEnter) {
    TmuxSession session = start_tmux(program_path("listmerge"), 80, 25);
    SessionGuard guard{session};

    const EnterRun run = press_enter_when_shown(session, listmerge_screen, {57, 15});
    EXPECT_EQ(run.screen, padded(listmerge_screen));
    EXPECT_EQ(run.cursor, std::make_pair(57, 15));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(capture_screen(session), padded(listmerge_screen));
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 16));
}

}  // namespace
