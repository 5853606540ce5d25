// hashprobe in a real 80x25 terminal: the whole screen after every key, then its exit status.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "expected_screens.hpp"
#include "hashprobe/tests/terminal_steps.hpp"
#include "testsupport/key_encodings.hpp"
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

// Every form of Alt+N, Alt+M and Alt+comma in the table of key encodings (Escape and the key, 8-bit
// Alt, CSI u, modifyOtherKeys, on the Latin and the Russian layout), and every form of Ctrl+C but its
// byte, typed as their bytes (tmux's send-keys -l) on a real terminal.
TEST(HashprobeInTerminal, EveryFormOfAltNMCommaAndCtrlCActsAsItsKey) {
    if (const char* runner = std::getenv("TEST_PROGRAM_RUNNER"); runner != nullptr && *runner != 0)
        GTEST_SKIP() << "a console program reads key records, made by its console from the terminal's bytes";
    const std::vector<int> alt_n = {0, 49}, alt_m = {0, 50}, alt_comma = {0, 51};
    const ProgramCase& hashprobe = suite_program("hashprobe");
    {
        TmuxSession session = start_tmux(program_command(hashprobe.name));
        SessionGuard guard{session};
        EXPECT_EQ(wait_for_screen(session, menu_screen), padded(menu_screen)) << "at start";
        for (const auto& row : key_encodings::table) {
            if (row.codes != alt_n && row.codes != alt_m) continue;
            // From the bare menu, so that only the key can bring its screen.
            send_keys(session, "x", true);
            EXPECT_EQ(wait_for_screen(session, menu_screen), padded(menu_screen));
            send_keys(session, std::string(row.bytes), true);
            const Lines& expected = row.codes == alt_n ? probes_screen : filled_table_screen;
            EXPECT_EQ(wait_for_screen(session, expected), padded(expected)) << row.terminal << ": " << row.key;
        }
        send_keys(session, "3", true);
        EXPECT_EQ(wait_for_exit(session), 0);
    }
    for (const auto& row : key_encodings::table) {
        if (row.codes != alt_comma && row.control != 3) continue;
        const std::string name = std::string(row.terminal) + ": " + row.key;
        // By exec: a shell waiting for it would be ended by Ctrl+C's signal too.
        TmuxSession session = start_tmux("exec " + program_command(hashprobe.name));
        SessionGuard guard{session};
        send_keys(session, "1", true);
        EXPECT_EQ(wait_for_screen(session, probes_screen), padded(probes_screen)) << name;
        send_keys(session, std::string(row.bytes), true);
        if (row.control == 3) {
            Lines stopped = probes_screen;
            stopped.push_back("^C");
            EXPECT_EQ(wait_for_screen(session, stopped), padded(stopped)) << name;
            EXPECT_EQ(wait_for_exit(session), 255) << name;
        } else {
            EXPECT_EQ(wait_for_screen(session, menu_screen), padded(menu_screen)) << name;
            EXPECT_EQ(wait_for_exit(session), 0) << name;
        }
    }
}

}  // namespace
