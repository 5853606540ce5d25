// hashprobe in a real 80x25 terminal: the whole screen after every key, then its exit status.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expected_screens.hpp"
#include "hashprobe/tests/terminal_steps.hpp"
#include "testsupport/programs.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;

// The table of programs names the key that ends it: the menu's exit item.
TEST(HashprobeInTerminal, ShowsTheScreenOfEveryKeyAndEndsWithItsExitItem) {
    const ProgramCase& hashprobe = suite_program("hashprobe");
    TmuxSession session = start_tmux(program_command(hashprobe.name));
    SessionGuard guard{session};
    ShownScreen shown = wait_for_screen_and_cursor(session, menu_screen, {1, menu_cursor_line});
    EXPECT_EQ(shown.screen, padded(menu_screen)) << "at start";
    EXPECT_EQ(shown.cursor, std::make_pair(1, menu_cursor_line)) << "at start";
    for (const TerminalStep& step : hashprobe_terminal_steps) {
        send_keys(session, step.key, step.literal);
        shown = wait_for_screen_and_cursor(session, *step.expected, {1, step.cursor_line});
        EXPECT_EQ(shown.screen, padded(*step.expected)) << "after " << step.key;
        EXPECT_EQ(shown.cursor, std::make_pair(1, step.cursor_line)) << "after " << step.key;
    }
    send_keys(session, hashprobe.finishing_keys, true);
    EXPECT_EQ(wait_for_exit(session), 0);
    EXPECT_EQ(capture_screen(session), padded(menu_screen)) << "after " << hashprobe.finishing_keys;
}

TEST(HashprobeInTerminal, EndsNormallyAtTheEndOfItsInput) {
    const std::string program = program_command(suite_program("hashprobe").name);
    struct Case {
        const char* name;
        std::string command;
        const Lines* expected;
    };
    const Case cases[] = {
        {"no input", program + " < /dev/null", &menu_screen},
        {"a pipe of keys", "printf 12 | " + program, &filled_table_screen},
    };
    for (const Case& c : cases) {
        TmuxSession session = start_tmux(held_until_released(c.command));
        SessionGuard guard{session};
        EXPECT_EQ(wait_for_screen(session, *c.expected), padded(*c.expected)) << c.name;
        release_pane(session);
        EXPECT_EQ(wait_for_exit(session), 0) << c.name;
    }
}

}  // namespace
