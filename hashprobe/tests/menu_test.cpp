// The menu and its two screens, run in-process on an 80x25 screen with a scripted keyboard.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "expected_screens.hpp"
#include "menu.hpp"
#include "testsupport/key_encodings.hpp"
#include "testsupport/screens.hpp"

using namespace hashprobe;

namespace {

using Lines = std::vector<std::string>;

struct KeysCase {
    const char* name;
    std::vector<std::string> keys;  // chunks, as a terminal sends them
    const Lines* expected;
    int cursor_line;
    int keys_left;  // keys after a "3" are never read
};

MemoryRun run_keys(const SampleLines& lines, const std::vector<std::string>& keys) {
    return run_in_memory([&] { run_hashprobe(lines); }, keys);
}

void expect_screen(const MemoryRun& run, const Lines& expected, int cursor_line, const char* name) {
    EXPECT_EQ(run.lines, padded(expected)) << name;
    EXPECT_TRUE(run.scrolled_off.empty()) << name;
    EXPECT_EQ(run.column, 1) << name;
    EXPECT_EQ(run.line, cursor_line) << name;
    EXPECT_EQ(run.exit_status, 0) << name;
    EXPECT_EQ(run.error_report, "") << name;
}

// Each script ends either with "3" (and keys after it stay unread) or with the end of input, which
// ends the program while it waits: either way the screen of the last key is left.
TEST(Menu, EachKeyShowsItsScreenUntilTheNextKey) {
    const KeysCase cases[] = {
        {"no key: the bare menu", {}, &menu_screen, menu_cursor_line, 0},
        {"3 at once", {"3", "1"}, &menu_screen, menu_cursor_line, 1},
        {"2 before 1: only the heading", {"2"}, &empty_table_screen, empty_table_cursor_line, 0},
        {"1: the probe screen", {"1"}, &probes_screen, probes_cursor_line, 0},
        {"1 then 2: the filled table", {"1", "2"}, &filled_table_screen, filled_table_cursor_line, 0},
        {"2, 1, 2", {"2", "1", "2"}, &filled_table_screen, filled_table_cursor_line, 0},
        {"1 again: the same numbers", {"1", "1"}, &probes_screen, probes_cursor_line, 0},
        {"an unknown key: the bare menu", {"1", "x"}, &menu_screen, menu_cursor_line, 0},
        {"Enter: the bare menu", {"2", "\r"}, &menu_screen, menu_cursor_line, 0},
        {"Up: 0 and then 72, both the bare menu", {"1", "\x1b[A"}, &menu_screen, menu_cursor_line, 0},
        {"F1: 0 and then 59", {"2", "\x1bOP"}, &menu_screen, menu_cursor_line, 0},
        {"Alt+N: scan code 49 acts as 1", {"\x1bn"}, &probes_screen, probes_cursor_line, 0},
        {"Alt+M: scan code 50 acts as 2", {"1", "\x1bm"}, &filled_table_screen, filled_table_cursor_line, 0},
        {"Alt+comma: 0 (the bare menu), then 51 acts as 3", {"1", "\x1b,", "2"}, &menu_screen, menu_cursor_line, 1},
        {"3 from the probe screen", {"1", "3", "2"}, &probes_screen, probes_cursor_line, 1},
        {"3 from the empty table view", {"2", "3", "1"}, &empty_table_screen, empty_table_cursor_line, 1},
        {"3 from the filled table view", {"1", "2", "3", "1"}, &filled_table_screen, filled_table_cursor_line, 1},
        {"3 from the menu after a key", {"1", "x", "3", "1"}, &menu_screen, menu_cursor_line, 1},
    };
    for (const KeysCase& c : cases) {
        const MemoryRun run = run_keys(sample_lines, c.keys);
        expect_screen(run, *c.expected, c.cursor_line, c.name);
        EXPECT_EQ(run.keys_left, c.keys_left) << c.name;
    }
}

// The menu as a plain model: 1 the probes, 2 the table, 3 the end, any other code the bare menu. Alt+N,
// Alt+M and Alt+comma give 0 and the scan codes 49, 50 and 51, which are the codes of 1, 2 and 3.
struct MenuModel {
    const Lines* screen = &menu_screen;
    int cursor_line = menu_cursor_line;
    bool probed = false;
    bool ended = false;
};

void press(MenuModel& menu, int code) {
    if (menu.ended) return;
    if (code == '1') {
        menu = {&probes_screen, probes_cursor_line, true, false};
    } else if (code == '2') {
        menu.screen = menu.probed ? &filled_table_screen : &empty_table_screen;
        menu.cursor_line = menu.probed ? filled_table_cursor_line : empty_table_cursor_line;
    } else if (code == '3') {
        menu.ended = true;
    } else {
        menu.screen = &menu_screen;
        menu.cursor_line = menu_cursor_line;
    }
}

// Every terminal's form of every key after 1: Alt+N, Alt+M and Alt+comma act as 1, 2 and 3 on the
// Latin and the Russian layout, Ctrl+C ends with ^C, Ctrl+Z stops and the screen comes back, a key
// with modifiers no program reads changes nothing, every other key shows the bare menu.
TEST(Menu, EveryTerminalsFormOfEveryKeyActsAsItsCode) {
    for (const auto& row : key_encodings::table) {
        const std::string name = std::string(row.terminal) + ": " + row.key;
        const MemoryRun run = run_keys(sample_lines, {"1", std::string(row.bytes)});
        MenuModel menu;
        press(menu, '1');
        for (const int code : row.codes) press(menu, code);
        // The in-memory terminal, like a real one, makes the byte of Ctrl+C a signal.
        const int control = row.bytes == "\x03" ? 3 : row.control;
        if (control == 28) {
            EXPECT_EQ(run.exit_status, 128 + 3) << name;  // the end by SIGQUIT
            continue;
        }
        Lines expected = *menu.screen;
        if (control == 3) {
            menu = MenuModel{};
            press(menu, '1');
            expected = *menu.screen;
            expected.resize(static_cast<std::size_t>(menu.cursor_line));
            expected.back() = "^C";
        }
        EXPECT_EQ(run.lines, padded(expected)) << name;
        EXPECT_EQ(run.line, control == 3 ? menu.cursor_line + 1 : menu.cursor_line) << name;
        EXPECT_EQ(run.exit_status, control == 3 ? 255 : 0) << name;
    }
}

TEST(Menu, EveryRunStartsWithAnEmptyTable) {
    run_keys(sample_lines, {"1"});
    const MemoryRun run = run_keys(sample_lines, {"2"});
    expect_screen(run, empty_table_screen, empty_table_cursor_line, "a second run");
}

// 26 words, а (1) to щ (26): щ, ш and ч take slots 2, 1 and 0, ц to в slots 23 to 3, so the table is
// full when б (2) comes; it probes all it can reach, 13 collisions, and а is never tried.
SampleLines overflowing_lines() {
    SampleLines lines{};
    lines.line[1] = "а б в г д е ж з и й к л м "_t;
    lines.line[2] = "н о п р с т у ф х ц ч ш щ а "_t;
    return lines;
}

TEST(Menu, ProbeScreenReportsAnOverflow) {
    const MemoryRun run = run_keys(overflowing_lines(), {"1"});
    expect_screen(run, {"Квадратичные пробы.", "", "Количество коллизий : 13", "Было переполнение."}, 5, "overflow");
}

TEST(Menu, TableViewAfterAnOverflowHoldsOnlyTheWordsPlacedBeforeIt) {
    const MemoryRun run = run_keys(overflowing_lines(), {"1", "2"});
    const Lines expected = {
        "Просмотр хэш-таблицы.",
        "",
        "0 - ч",
        "1 - ш",
        "2 - щ",
        "3 - в",
        "4 - г",
        "5 - д",
        "6 - е",
        "7 - ж",
        "8 - з",
        "9 - и",
        "10 - й",
        "11 - к",
        "12 - л",
        "13 - м",
        "14 - н",
        "15 - о",
        "16 - п",
        "17 - р",
        "18 - с",
        "19 - т",
        "20 - у",
        "21 - ф",
        "22 - х",
        "23 - ц",
    };
    // Heading, empty line, 24 slots and the cursor's line: two lines scroll off the top.
    EXPECT_EQ(all_lines(run), expected);
    EXPECT_EQ(run.scrolled_off.size(), 2u);
    EXPECT_EQ(run.line, 25);
    EXPECT_EQ(run.column, 1);
    EXPECT_EQ(run.exit_status, 0);
}

TEST(ShowProbes, ReportsTheFillOfTheWordsItIsGiven) {
    // Screens run on their own, with a hand-made list: 25 meets 49 at home, then lands in slot 2.
    WordNode low{"б"_t, 25, nullptr};
    WordNode high{"а"_t, 49, &low};
    ProbeTable table;
    table.slot[7] = "старое"_t;  // left from an earlier fill: the probe screen empties the table first
    const MemoryRun probes = run_in_memory([&] { show_probes(table, &high); });
    EXPECT_EQ(probes.lines, padded({"Квадратичные пробы.", "", "Количество коллизий : 1"}));
    const MemoryRun view = run_in_memory([&] { show_table(table); });
    EXPECT_EQ(view.lines, padded({"Просмотр хэш-таблицы.", "", "1 - а", "2 - б"}));
}

}  // namespace
