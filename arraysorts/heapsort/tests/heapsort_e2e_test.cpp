// heapsort as a user runs it: in a terminal of 80 by 25, ended with Enter.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;

// Scrollback and screen after the program ended, without the notice tmux writes under a dead pane
// (it scrolls the pane one line further and adds its own last line).
Lines seen_after_exit(const TmuxSession& session) {
    Lines lines = capture_all(session);
    if (!lines.empty() && lines.back().starts_with("Pane is dead")) lines.pop_back();
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

// Ends the session however the test leaves.
struct SessionGuard {
    TmuxSession& session;
    ~SessionGuard() { stop_tmux(session); }
};

const Lines screen_before_enter = {
    "   с   н   е   г   о   в   и   к   о   в", "",
    "   о   о   и   н   в   в   е   к   г   с", "   о   н   и   к   в   в   е   г   о   с",
    "   н   к   и   г   в   в   е   о   о   с", "   к   е   и   г   в   в   н   о   о   с",
    "   и   е   в   г   в   к   н   о   о   с", "   е   г   в   в   и   к   н   о   о   с",
    "   г   в   в   е   и   к   н   о   о   с", "   в   в   г   е   и   к   н   о   о   с",
    "   в   в   г   е   и   к   н   о   о   с",
};

TEST(HeapsortEndToEnd, ShowsTheRowsWaitsForEnterAndEndsWithStatusZero) {
    TmuxSession session = start_tmux(program_path("heapsort"), 80, 25);
    SessionGuard guard{session};

    EXPECT_EQ(wait_for_screen(session, padded(screen_before_enter)), padded(screen_before_enter));
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 12));

    send_keys(session, "Enter");
    const auto status = wait_for_exit(session);
    ASSERT_TRUE(status.has_value()) << "heapsort did not end after Enter";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(seen_after_exit(session), screen_before_enter);
}

}  // namespace
