// shellsort as a user runs it: in a terminal of 80 by 25, ended with Enter.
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

// The 24 lines the program writes; while it waits for Enter they fill the screen but its last line.
const Lines written = {
    "   п   и   р   о   ж   н   ы   е", "          3-я сортировка",         "   о   и   р   п   ж   н   ы   е",
    "   о   ж   р   п   и   н   ы   е", "   о   ж   н   п   и   р   ы   е", "   о   ж   н   п   и   р   ы   е",
    "   о   е   н   п   ж   р   ы   и", "   н   е   о   п   ж   р   ы   и", "           2-я сортировка",
    "   н   е   о   п   ж   р   ы   и", "   ж   е   н   п   о   р   ы   и", "   ж   е   н   п   о   р   ы   и",
    "   ж   е   н   п   о   р   ы   и", "   ж   е   н   и   о   п   ы   р", "   е   ж   н   и   о   п   ы   р",
    "           1-я сортировка",        "   е   ж   н   и   о   п   ы   р", "   е   ж   и   н   о   п   ы   р",
    "   е   ж   и   н   о   п   ы   р", "   е   ж   и   н   о   п   ы   р", "   е   ж   и   н   о   п   ы   р",
    "   е   ж   и   н   о   п   р   ы", "       Отсортированный массив",    "   е   ж   и   н   о   п   р   ы",
};

TEST(ShellsortEndToEnd, ShowsTheTraceWaitsForEnterAndEndsWithStatusZero) {
    TmuxSession session = start_tmux(program_path("shellsort"), 80, 25);
    SessionGuard guard{session};

    EXPECT_EQ(wait_for_screen(session, padded(written)), padded(written));
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 25));

    // The line end of Enter scrolls the first row into the scrollback, where a user still sees it.
    send_keys(session, "Enter");
    const auto status = wait_for_exit(session);
    ASSERT_TRUE(status.has_value()) << "shellsort did not end after Enter";
    EXPECT_EQ(*status, 0);
    EXPECT_EQ(seen_after_exit(session), written);
}

}  // namespace
