// hashprobe in a real 80x25 terminal: the whole screen after every key, then its exit status.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/tmux_session.hpp"

namespace {

using Lines = std::vector<std::string>;

const Lines menu = {
    "         СТРОИМ ХЭШ-ТАБЛИЦУ.", "", "1. квадратичные пробы", "2. показать хэш-таблицу", "3. выход",
};

const Lines empty_table_view = {"Просмотр хэш-таблицы."};

const Lines probes = {"Квадратичные пробы.", "", "Количество коллизий : 0"};

const Lines filled_table_view = {
    "Просмотр хэш-таблицы.",
    "",
    "1 - к",
    "2 - в",
    "3 - а",
    "4 - д",
    "5 - р",
    "6 - т",
    "7 - и",
    "8 - ч",
    "9 - н",
    "10 - ы",
    "11 - е",
    "12 - п",
    "13 - о",
    "14 - б",
    "15 - х",
    "16 - э",
    "17 - ш",
    "18 - л",
};

struct Step {
    const char* key;  // by tmux's name, or literally
    bool literal;
    const Lines* expected;
    int cursor_line;  // the cursor waits in column 1
};

std::string quoted(const std::string& path) { return "'" + path + "'"; }

TEST(HashprobeInTerminal, ShowsTheScreenOfEveryKeyAndEndsWithThree) {
    const Step steps[] = {
        {"2", true, &empty_table_view, 3},
        {"1", true, &probes, 4},
        {"2", true, &filled_table_view, 21},
        {"x", true, &menu, 7},
        {"Up", false, &menu, 7},
    };
    TmuxSession session = start_tmux(quoted(program_path("hashprobe")));
    EXPECT_EQ(wait_for_screen(session, menu), padded(menu)) << "at start";
    EXPECT_EQ(cursor_position(session), std::make_pair(1, 7)) << "at start";
    for (const Step& step : steps) {
        send_keys(session, step.key, step.literal);
        EXPECT_EQ(wait_for_screen(session, *step.expected), padded(*step.expected)) << "after " << step.key;
        EXPECT_EQ(cursor_position(session), std::make_pair(1, step.cursor_line)) << "after " << step.key;
    }
    send_keys(session, "3", true);
    EXPECT_EQ(wait_for_exit(session), 0);
    EXPECT_EQ(capture_screen(session), padded(menu)) << "after 3";
    stop_tmux(session);
}

TEST(HashprobeInTerminal, EndsNormallyAtTheEndOfItsInput) {
    const std::string program = quoted(program_path("hashprobe"));
    struct Case {
        const char* name;
        std::string command;
        const Lines* expected;
    };
    const Case cases[] = {
        {"no input", program + " < /dev/null", &menu},
        {"a pipe of keys", "printf 12 | " + program, &filled_table_view},
    };
    for (const Case& c : cases) {
        TmuxSession session = start_tmux(c.command);
        EXPECT_EQ(wait_for_exit(session), 0) << c.name;
        EXPECT_EQ(capture_screen(session), padded(*c.expected)) << c.name;
        stop_tmux(session);
    }
}

}  // namespace
