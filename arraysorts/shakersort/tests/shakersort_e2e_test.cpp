// shakersort as a user runs it: in a terminal of 80 by 25, ended with Enter.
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
    "   п   и   р   о   ж   н   ы   е", "  Левая  L= 2;",
    "   е   и   п   р   о   ж   н   ы", "  Левая  L= 4;  Правая  R= 4;",
    "   е   и   п   о   р   ж   н   ы", "  Правая  R= 5;",
    "   е   и   п   о   ж   р   н   ы", "  Правая  R= 6;",
    "   е   и   п   о   ж   н   р   ы", "  Левая  L= 4;  Правая  R= 4;",
    "   е   ж   и   о   п   н   р   ы", "  Правая  R= 5;",
    "   е   ж   и   о   н   п   р   ы", "",
    "       Отсортированный массив",    "   е   ж   и   н   о   п   р   ы",
};

TEST(ShakersortEndToEnd, ShowsTheTraceWaitsForEnterAndEndsWithStatusZero) {
    TmuxSession session = start_tmux(program_path("shakersort"), 80, 25);
    SessionGuard guard{session};

    EXPECT_EQ(wait_for_screen(session, padded(screen_before_enter)), padded(screen_before_enter));
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 17));

    send_keys(session, "Enter");
    const auto status = wait_for_exit(session);
    ASSERT_TRUE(status.has_value()) << "shakersort did not end after Enter";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(seen_after_exit(session), screen_before_enter);
}

}  // namespace
