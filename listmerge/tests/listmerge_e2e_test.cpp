// The built program in a real 80x25 terminal: the whole screen, the cursor and the exit status.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/tmux_session.hpp"

namespace {

struct Session {
    TmuxSession tmux;
    explicit Session(const std::string& command) : tmux(start_tmux(command, 80, 25)) {}
    ~Session() { stop_tmux(tmux); }
};

const std::vector<std::string> waiting_screen = {
    "   С   О   Р   Т   И   Р   У   Е   М   С   П   И   С   О",
    "",
    "   С   Р   И   У   М   П   С",
    "   О   Т   Р   Е   С   И   О",
    "",
    "   О   С   И   Р   М   С   О   С",
    "   Р   Т   Е   У   И   П",
    "",
    "   О   Р   С   Т   И   М   П   С",
    "   Е   И   Р   У   О   С",
    "",
    "   Е   И   О   Р   Р   С   Т   У",
    "   И   М   О   П   С   С",
    "",
    "   Е   И   И   М   О   О   П   Р   Р   С   С   С   Т   У",
};

TEST(ListMergeEndToEnd, TracesTheSortAndEndsAfterEnter) {
    Session session(program_path("listmerge"));

    EXPECT_EQ(wait_for_screen(session.tmux, padded(waiting_screen)), padded(waiting_screen));
    EXPECT_EQ(cursor_position(session.tmux), std::make_pair(57, 15));

    send_keys(session.tmux, "Enter");
    EXPECT_EQ(wait_for_exit(session.tmux), 0);
    EXPECT_EQ(capture_screen(session.tmux), padded(waiting_screen));
    EXPECT_EQ(cursor_position(session.tmux), std::make_pair(1, 16));
}

}  // namespace
