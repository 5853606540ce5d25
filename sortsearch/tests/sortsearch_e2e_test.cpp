// The built program in a real 80x25 terminal: its screen, where the cursor waits, and its exit status.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/tmux_session.hpp"

namespace {

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

const std::vector<std::string> waiting_screen = {
    "   К   В   И   С   Е   Р   Т   А   М   Е   Н   А   Л   О   Г",
    blanks(25) + "Сначала сортируем",
    "    Задание выполняю согласно задания №-6 в массиве, а не в списке",
    "   А   А   В   Г   Е   Е   И   К   Л   М   Н   О   Р   С   Т",
    "",
    blanks(25) + "Элемент- Е -найден",
};

TEST(SortSearchEndToEnd, SortsSearchesAndEndsAfterEnter) {
    TmuxSession session = start_tmux(program_path("sortsearch"), 80, 25);
    SessionGuard guard{session};

    EXPECT_EQ(wait_for_screen(session, padded(waiting_screen)), padded(waiting_screen));
    EXPECT_EQ(cursor_position(session), std::make_pair(44, 6));

    send_keys(session, "да", true);
    std::vector<std::string> typed = waiting_screen;
    typed[5] += "да";
    const EnterRun run = press_enter_when_shown(session, typed, {46, 6});
    EXPECT_EQ(run.screen, padded(typed));
    EXPECT_EQ(run.cursor, std::make_pair(46, 6));
    EXPECT_EQ(run.exit_status, 0);
    // What the program left, scrollback included.
    EXPECT_EQ(run.left, typed);
}

}  // namespace
