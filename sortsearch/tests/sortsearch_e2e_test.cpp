// The built program in a real 80x25 terminal: its screen, where the cursor waits, and its exit status.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/tmux_session.hpp"

namespace {

std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

struct Session {
    TmuxSession tmux;
    explicit Session(const std::string& command) : tmux(start_tmux(command, 80, 25)) {}
    ~Session() { stop_tmux(tmux); }
};

const std::vector<std::string> waiting_screen = {
    "   К   В   И   С   Е   Р   Т   А   М   Е   Н   А   Л   О   Г",
    blanks(25) + "Сначала сортируем",
    "    Задание выполняю согласно задания №-6 в массиве, а не в списке",
    "   А   А   В   Г   Е   Е   И   К   Л   М   Н   О   Р   С   Т",
    "",
    blanks(25) + "Элемент- Е -найден",
};

TEST(SortSearchEndToEnd, SortsSearchesAndEndsAfterEnter) {
    Session session(program_path("sortsearch"));

    EXPECT_EQ(wait_for_screen(session.tmux, padded(waiting_screen)), padded(waiting_screen));
    EXPECT_EQ(cursor_position(session.tmux), std::make_pair(44, 6));

    send_keys(session.tmux, "да", true);
    std::vector<std::string> typed = waiting_screen;
    typed[5] += "да";
    EXPECT_EQ(wait_for_screen(session.tmux, padded(typed)), padded(typed));
    EXPECT_EQ(cursor_position(session.tmux), std::make_pair(46, 6));

    send_keys(session.tmux, "Enter");
    EXPECT_EQ(wait_for_exit(session.tmux), 0);
    // Under a dead pane tmux may add a notice of its own (scrolling the pane one line further), so what
    // the program left is compared with scrollback included and that notice taken off.
    std::vector<std::string> left = capture_all(session.tmux);
    if (!left.empty() && left.back().starts_with("Pane is dead")) left.pop_back();
    while (!left.empty() && left.back().empty()) left.pop_back();
    EXPECT_EQ(left, typed);
}

}  // namespace
