// The console's operations on the in-memory screen: field widths, numbers, keys and line input.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <csignal>

#include "console/testing/memory_console.hpp"
#include "console/testing/raw_text.hpp"
#include "testsupport/screens.hpp"

TEST(ConsoleWrites, FieldWidthsAndNumbers) {
    struct Case {
        void (*write)();
        const char* shown;
    };
    const Case cases[] = {
        {[] { write_text("ж"_t, 4); }, "   ж"},
        {[] { write_text(""_t, 4); }, "    |"},
        {[] { write_text("длинный"_t, 3); }, "длинный"},
        {[] { write_text("аб"_t, 0); }, "аб"},
        {[] { write_char('x', 4); }, "   x"},
        {[] { write_char('x', 0); }, "x"},
        {[] { write_int(0, 0); }, "0"},
        {[] { write_int(-5, 0); }, "-5"},
        {[] { write_int(-5, 4); }, "  -5"},
        {[] { write_int(1234567890, 4); }, "1234567890"},
        {[] { write_int(-2147483648L, 0); }, "-2147483648"},
        {[] { write_int(23, 0); }, "23"},
    };
    for (const auto& c : cases) {
        const MemoryRun run = run_in_memory([&] {
            clear_screen();
            c.write();
            write_char('|', 0);
        });
        std::string expected = c.shown;
        if (expected.back() != '|') expected += '|';
        EXPECT_EQ(run.lines[0], expected);
    }
}

TEST(ConsoleWrites, ByteZeroLeavesAnEmptyCell) {
    const MemoryRun run = run_in_memory([] {
        clear_screen();
        write_char(0, 4);
        check_io();
    });
    const unsigned char* cells = run.screen->cells[0];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells), 4), std::string("   \0", 4));
    EXPECT_EQ(run.column, 5);
}

TEST(ConsoleWrites, ClearScreenBlanksEverythingAndHomesTheCursor) {
    const MemoryRun run = run_in_memory([] {
        for (int i = 0; i < 30; ++i) {
            write_text("строка"_t, 0);
            end_line();
        }
        clear_screen();
        write_char('x', 0);
    });
    EXPECT_EQ(run.lines, padded({"x"}));
    EXPECT_EQ(run.column, 2);
    EXPECT_EQ(run.line, 1);
}

TEST(ConsoleKeys, ReadKeyGivesCodesThenEndsAtTheEndOfInput) {
    std::vector<int> codes;
    const MemoryRun run = run_in_memory(
        [&] {
            for (;;) codes.push_back(read_key());
        },
        {"a\x1b[A", "\x1b", "ж"});
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 27, 0xA6}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_report, "");
}

TEST(ConsoleKeys, WaitEnterEchoesEditsAndEndsTheLine) {
    struct Case {
        std::vector<std::string> keys;
        std::string shown;
        int keys_left;
    };
    const std::vector<Case> cases = {
        {{"ab\r"}, ">ab", 0},
        {{"abc\x7f\x7f"
          "d\r"},
         ">ad",
         0},
        {{"abc\x1b", "x\r"}, ">x", 0},
        {{"a\x1b[Ab\r"}, ">ab", 0},
        {{"\x01\x02\tq\r"}, ">q", 0},
        {{std::string("a\0b\0\0c\r", 7)}, ">abc", 0},  // NUL bytes: no key after them is lost
        {{"ok"}, ">ok", 0},                            // the end of input ends the line like Enter
        {{"a\rrest"}, ">a", 4},                        // nothing after Enter is read
        // Alt+Backspace and Alt+Enter are Alt keys: the line stays, and only Enter ends it.
        {{"ab\x1b\x7f"
          "c\r"},
         ">abc",
         0},
        {{"ab\x1b\b"
          "c\r"},
         ">abc",
         0},
        {{"ab\x1b\r"
          "c\r"},
         ">abc",
         0},
    };
    for (const auto& c : cases) {
        const MemoryRun run = run_in_memory(
            [] {
                write_char('>', 0);
                wait_enter();
            },
            c.keys);
        EXPECT_EQ(run.lines[0], c.shown) << c.keys[0];
        EXPECT_EQ(run.line, 2);
        EXPECT_EQ(run.column, 1);
        EXPECT_EQ(run.keys_left, c.keys_left);
    }
}

TEST(ConsoleKeys, WaitEnterKeepsAtMost126Characters) {
    const std::string paste(10000, 'w');
    const MemoryRun run = run_in_memory([] { wait_enter(); }, {paste + "\r"}, 200, 5);
    EXPECT_EQ(run.lines[0], std::string(126, 'w'));
    EXPECT_EQ(run.line, 2);
}

TEST(ConsoleFailures, RunErrorReportsNumberAndLocation) {
    const MemoryRun run = run_in_memory([] { run_error(203); });
    EXPECT_EQ(run.exit_status, 203);
    EXPECT_EQ(run.error_report.rfind("Runtime error 203 at console/tests/console_test.cpp:", 0), 0u)
        << run.error_report;
    EXPECT_EQ(run.error_report.back(), '\n');
    const MemoryRun small = run_in_memory([] { run_error(5); });
    EXPECT_EQ(small.error_report.substr(0, 18), "Runtime error 005 ");
}

namespace {

std::vector<std::string> numbered_lines(int count) {
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i) {
        std::string line = "строка ";  // appended, not added: g++ 12 warns wrongly on "..." + string
        line += std::to_string(i);
        lines.push_back(line);
    }
    return lines;
}

void write_numbered_lines(int count) {
    for (int i = 1; i <= count; ++i) {
        write_text("строка"_t, 0);
        write_char(' ', 0);
        write_int(i, 0);
        end_line();
        check_io();
    }
}

// Twenty numbered lines and a prompt, then a typed line: the screen of the resize cases.
void numbered_lines_then_a_line() {
    clear_screen();
    write_numbered_lines(20);
    write_char('>', 0);
    check_io();
    wait_enter();
}

}  // namespace

TEST(ConsoleKeys, BackspaceAndEscapeTakeBackALineThatWrapped) {
    struct Case {
        const char* name;
        int lines_before;  // written before the prompt, on a 20x5 screen
        std::vector<std::string> keys;
        std::vector<std::string> seen;  // all lines, scrolled off ones first
    };
    const std::string wrapped(25, 'x');
    const Case cases[] = {
        {"Escape after a wrap", 0, {wrapped, "\x1b", "ok"}, {">ok"}},
        {"Backspace back over the wrap",
         0,
         {std::string(22, 'x') + "\x7f\x7f\x7f\x7f"},
         {std::string(">").append(18, 'x')}},
        {"Escape after a wrap that scrolled",
         4,
         {wrapped, "\x1b", "ok"},
         {"строка 1", "строка 2", "строка 3", "строка 4", ">ok"}},
        {"Backspace after a wrap that scrolled",
         4,
         {std::string(21, 'x') + "\x7f\x7f\x7f"},
         {"строка 1", "строка 2", "строка 3", "строка 4", std::string(">").append(18, 'x')}},
    };
    for (const Case& c : cases) {
        // The end of input is Enter: the screen is seen as the editing left it, plus a line end.
        MemoryScript script;
        script.chunks = c.keys;
        script.width = 20;
        script.height = 5;
        int lines_before = c.lines_before;
        const MemoryRun run = run_script(
            [&] {
                write_numbered_lines(lines_before);
                write_char('>', 0);
                check_io();
                wait_enter();
            },
            script);
        EXPECT_EQ(all_lines(run), c.seen) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
    }
}

TEST(ConsoleRedraw, AfterAStopTheWindowShowsThePartOfTheScreenThatHoldsTheCursor) {
    struct Case {
        const char* name;
        std::vector<WindowChange> changes;
        std::vector<std::string> window;  // what the window shows at the end
        int column, line;
    };
    std::vector<std::string> whole = numbered_lines(20);
    whole.push_back(">abcd");
    // 12 lines of 40 columns end with the cursor's line; Enter then scrolls the window by one.
    std::vector<std::string> part(whole.begin() + 10, whole.end());
    part.push_back("");
    const Case cases[] = {
        {"stopped, shrunk", {{1, 40, 12, true}}, part, 1, 12},
        {"stopped, shrunk, grown back", {{1, 40, 12, true}, {2, 80, 25, false}}, whole, 1, 22},
        {"stopped, shrunk, stopped again at full size", {{1, 40, 12, true}, {2, 80, 25, true}}, whole, 1, 22},
        {"grown while running", {{1, 100, 30, false}}, whole, 1, 22},
        // A window that drops the cursor's line would have the next key land on a row of the screen.
        {"shrunk below the cursor's line while waiting", {{1, 40, 12, false}}, part, 1, 12},
        {"shrunk while waiting, grown back", {{1, 40, 12, false}, {2, 80, 25, false}}, whole, 1, 22},
        {"shrunk while waiting, then stopped", {{1, 40, 12, false}, {2, 40, 12, true}}, part, 1, 12},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {"abc", "d", "\r"};
        script.window_changes = c.changes;
        const MemoryRun run = run_script(numbered_lines_then_a_line, script);
        std::vector<std::string> window = c.window;
        window.resize(run.lines.size());
        EXPECT_EQ(run.lines, window) << c.name;
        EXPECT_EQ(run.column, c.column) << c.name;
        EXPECT_EQ(run.line, c.line) << c.name;
        EXPECT_EQ(run.exit_status, 0) << c.name;
    }
}

TEST(ConsoleRedraw, AWindowNarrowerThanTheWidestRowIsRedrawnAndWholeAgainOnceGrownBack) {
    // The window keeps only the columns that still fit: unless the screen is put back once the window
    // has grown, the first row stays cut to six columns.
    MemoryScript script;
    script.chunks = {"a", "b", "c", "\r"};
    script.window_changes = {{1, 6, 25, false}, {2, 80, 25, false}};
    const MemoryRun run = run_script(
        [] {
            clear_screen();
            write_text("0123456789"_t, 0);
            end_line();
            write_char('>', 0);
            wait_enter();
        },
        script);
    EXPECT_EQ(run.lines[0], "0123456789");
    EXPECT_EQ(run.lines[1], ">abc");
    EXPECT_EQ(run.line, 3);
    EXPECT_TRUE(run.output.ends_with("\x1b[2;4Hc\r\n")) << "c is typed after the whole screen came back";
}

TEST(ConsoleRedraw, AWindowNarrowerThanTheScreenShowsItsLinesWrappedAndTakesBackAcrossItsOwnWrap) {
    // Three rulers of 60 columns, then a prompt and 39 typed letters, stopped and shown in 40 columns:
    // each ruler takes two lines, and the typed line fills the seventh to its last column, where the
    // window wraps and the screen does not. What is typed goes on where the window's next glyph goes,
    // and Backspace and Escape take back across the window's wrap what they take from the line.
    const std::string ruler = "012345678901234567890123456789012345678901234567890123456789";
    const std::string typed(39, 'x');
    std::vector<std::string> rulers;
    for (int i = 0; i < 3; ++i) {
        rulers.push_back(ruler.substr(0, 40));
        rulers.push_back(ruler.substr(40));
    }
    const auto prompted = [](const std::string& text) {
        std::string line = ">";  // appended: g++ 12 warns wrongly on ">" + string
        line += text;
        return line;
    };
    const auto window = [&](const std::vector<std::string>& rest) {
        std::vector<std::string> lines = rulers;
        lines.insert(lines.end(), rest.begin(), rest.end());
        return padded(lines, 12);
    };
    struct Case {
        const char* name;
        std::vector<std::string> keys;  // after the letters and the stop
        std::vector<std::string> window;
        int line;  // of the cursor after Enter, in column 1
    };
    const Case cases[] = {
        {"nothing typed", {"\r"}, window({prompted(typed)}), 9},
        {"a letter after the window's wrap", {"y", "\r"}, window({prompted(typed), "y"}), 9},
        {"a letter taken back across it", {"\x7f", "\r"}, window({prompted(typed.substr(1))}), 8},
        {"two letters typed after it and taken back", {"yz", "\x7f", "\x7f", "\r"}, window({prompted(typed)}), 9},
        {"Escape", {"yz", "\x1b", "\r"}, window({">"}), 8},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {typed};
        script.chunks.insert(script.chunks.end(), c.keys.begin(), c.keys.end());
        script.window_changes = {{1, 40, 12, true}};
        const MemoryRun run = run_script(
            [&] {
                clear_screen();
                for (int i = 0; i < 3; ++i) {
                    write_text(make_text<60>(ruler), 0);
                    end_line();
                }
                write_char('>', 0);
                check_io();
                wait_enter();
            },
            script);
        EXPECT_EQ(run.lines, c.window) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
        EXPECT_EQ(run.line, c.line) << c.name;
    }
}

namespace {

// A row of 70 columns, then a prompt for the typed line.
void a_row_then_a_prompt() {
    clear_screen();
    write_text(make_text<70>(std::string(70, '-').replace(0, 10, "0123456789")), 0);
    end_line();
    write_char('>', 0);
    check_io();
    wait_enter();
}

}  // namespace

TEST(ConsoleRedraw, AtAnyWidthTheWindowShowsTheScreenAsWrittenAtThatWidthAndErasesWhatTheLineErases) {
    // 50 Cyrillic and 40 Latin letters typed after the prompt wrap at 80; the window is then resized
    // or stopped, resized and continued. Its lines are the screen's as a terminal of its width wraps
    // them, the typed line whole; Backspace and Escape take back what they take from the line, and
    // the letter typed next goes where the line goes on.
    std::string cyrillic;
    for (int i = 0; i < 5; ++i) cyrillic += "абвгдежзий";
    const std::string typed = cyrillic + std::string(40, 'q');
    const std::string row = std::string(70, '-').replace(0, 10, "0123456789");
    struct Erase {
        const char* name;
        std::string keys;
        std::string line_left;  // the prompt and what is left of the typed line
    };
    std::string left_by_backspace = ">";  // appended: g++ 12 warns wrongly on ">" + string
    left_by_backspace += cyrillic + std::string(28, 'q');
    const Erase erases[] = {{"12 Backspaces", std::string(12, '\x7f'), left_by_backspace}, {"Escape", "\x1b", ">"}};
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{79, 25}, Size{60, 15}, Size{40, 10}, Size{1, 25}}) {
        for (const bool stopped : {false, true}) {
            for (const Erase& erase : erases) {
                const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height) +
                                         (stopped ? ", stopped" : ", resized") + ", " + erase.name;
                MemoryScript script;
                script.chunks = {typed, erase.keys, "ж"};
                script.window_changes = {{1, size.width, size.height, stopped}};
                const MemoryRun run = run_script(a_row_then_a_prompt, script);
                // The window's top when it was redrawn: the lines that end with the cursor's.
                const auto top_ending_with = [&](const std::string& line) {
                    return std::max(0, laid_out({row}, line, size.width).cursor_row - size.height + 1);
                };
                int top = top_ending_with(">" + typed);
                // Taken back one by one: a character above the window's top, the one before a cursor in
                // the window's first column of its first row, has the line laid out afresh without it,
                // the window again ending with the cursor's line. Enter scrolls the window where it goes
                // below it.
                const std::vector<std::string> letters = characters_of(">" + typed);
                std::string line;
                for (const std::string& letter : letters) line += letter;
                for (std::size_t left = letters.size(); left > characters_of(erase.line_left).size(); --left) {
                    const LaidOut now = laid_out({row}, line, size.width);
                    line.resize(line.size() - letters[left - 1].size());
                    if (now.cursor_column == 1 && now.cursor_row == top) top = top_ending_with(line);
                }
                ASSERT_EQ(line, erase.line_left) << name;
                const std::vector<std::string> after = laid_out({row}, erase.line_left + "ж", size.width).rows;
                top = std::max(top, static_cast<int>(after.size()) - size.height + 1);
                ASSERT_GE(top, 0) << name;
                EXPECT_EQ(run.lines, rows_from(after, top, size.height)) << name;
                // Enter (the end of input) ends the line below the letter typed last.
                EXPECT_EQ(run.line, static_cast<int>(after.size()) - top + 1) << name;
                EXPECT_EQ(run.column, 1) << name;
            }
        }
    }
}

TEST(ConsoleRedraw, GrownBackTheWindowShowsTheScreenOfARunNeverResized) {
    std::string typed;
    for (int i = 0; i < 5; ++i) typed += "абвгдежзий";
    typed += std::string(40, 'q');
    for (const int width : {79, 60, 40, 1}) {
        for (const bool stopped : {false, true}) {
            MemoryScript script;
            script.chunks = {typed, std::string(12, '\x7f'), "ж"};
            const MemoryRun native = run_script(a_row_then_a_prompt, script);
            script.window_changes = {{1, width, 15, stopped}, {2, 80, 25, false}};
            const MemoryRun run = run_script(a_row_then_a_prompt, script);
            EXPECT_EQ(run.lines, native.lines) << width << (stopped ? " stopped" : "");
            EXPECT_EQ(run.line, native.line) << width;
            EXPECT_EQ(run.column, native.column) << width;
        }
    }
}

TEST(ConsoleRedraw, EveryChangeOfSizeRedrawsTheWindow) {
    // A terminal may blank, cut or reflow what it shows on any change of size, each its own way, even
    // where nothing was lost: whatever the sizes, the screen is put back after every change.
    struct Case {
        const char* name;
        std::vector<WindowChange> changes;
    };
    const Case cases[] = {
        {"narrower by one, grown back", {{1, 79, 25, false}, {2, 80, 25, false}}},
        {"lower by one, grown back", {{1, 80, 24, false}, {2, 80, 25, false}}},
        {"both, grown back larger", {{1, 79, 24, false}, {2, 100, 30, false}}},
        {"shrunk and grown back while stopped", {{1, 60, 15, true}, {2, 80, 25, false}}},
        {"only grown", {{1, 132, 43, false}}},
        {"grown, then back to its size", {{1, 132, 43, false}, {2, 80, 25, false}}},
        {"shrunk, not grown back", {{1, 79, 24, false}}},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {"a", "b", "c\r"};
        script.window_changes = c.changes;
        const MemoryRun run = run_script(
            [] {
                clear_screen();
                write_char('>', 0);
                wait_enter();
            },
            script);
        // One clear to begin with, then one redraw for each change, each before a chunk of its own.
        const std::string clear = "\x1b[H\x1b[2J";
        std::size_t redraws = 0;
        for (std::size_t at = run.output.find(clear, 1); at != std::string::npos; at = run.output.find(clear, at + 1))
            ++redraws;
        EXPECT_EQ(redraws, c.changes.size()) << c.name << ": " << run.output;
        EXPECT_EQ(run.lines[0], ">abc") << c.name;
        EXPECT_EQ(run.line, 2) << c.name;
    }
}

TEST(ConsoleRedraw, AfterARedrawAWindowOfAnotherSizeIsRedrawnForItsOwn) {
    // Shrunk below the cursor's line, then grown and grown again: the redraw made for 132 columns may
    // reach a terminal already back at 80, which lays it out at a size it was not made for. The last
    // size gets a redraw of its own, with the cursor put back after the typed line.
    MemoryScript script;
    script.chunks = {"a", "b", "c", "\r"};
    script.window_changes = {{1, 40, 12, false}, {2, 132, 43, false}, {3, 80, 25, false}};
    const MemoryRun run = run_script(numbered_lines_then_a_line, script);
    const std::size_t last_redraw = run.output.rfind("\x1b[H\x1b[2J");
    ASSERT_NE(last_redraw, std::string::npos);
    EXPECT_GT(last_redraw, run.output.find('c')) << "no redraw after the last resize";
    EXPECT_TRUE(run.output.ends_with("\x1b[21;5H\r\n")) << "the cursor is put back after the typed line";
    EXPECT_EQ(run.line, 22);
}

TEST(ConsoleKeys, AStopBetweenTheWaitAndTheReadNeverLeavesTheReadToTheTerminalsLineMode) {
    // Ctrl+Z after the wait found a key puts the terminal's own line mode back; a read made in it
    // would wait for a whole line, with the continue never acted on. Each read in turn meets the stop.
    for (int read = 1; read <= 3; ++read) {
        MemoryScript script;
        script.chunks = {"ab", "\r"};
        script.stopped_before_read = read;
        const MemoryRun run = run_script(
            [] {
                clear_screen();
                write_char('>', 0);
                wait_enter();
                end_program(0);
            },
            script);
        EXPECT_FALSE(run.read_in_line_mode) << "stopped before read " << read;
        EXPECT_EQ(run.exit_status, 0) << "stopped before read " << read;
        EXPECT_EQ(run.lines[0], ">ab") << "stopped before read " << read;
        EXPECT_EQ(run.line, 2) << "stopped before read " << read;
        EXPECT_TRUE(run.modes_restored) << "stopped before read " << read;
    }
}

TEST(ConsoleRedraw, TwoChangesBeforeOneLookGetOneRedrawForTheLastSize) {
    MemoryScript script;
    script.chunks = {"a", "b\r"};
    script.window_changes = {{1, 132, 43, false}, {1, 79, 24, false}};
    const MemoryRun run = run_script(
        [] {
            clear_screen();
            write_char('>', 0);
            wait_enter();
        },
        script);
    const std::string clear = "\x1b[H\x1b[2J";
    ASSERT_TRUE(run.output.starts_with(clear + ">a" + clear)) << run.output;
    EXPECT_EQ(run.output.find(clear, 2 * clear.size()), std::string::npos) << "one redraw";
    // Made for 79x24: its last line is the 24th, of 79 blanks, and the typed line goes on after it.
    EXPECT_NE(run.output.find("\x1b[24;1H" + std::string(79, ' ') + "\x1b[1;3Hb\r\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\x1b[25;1H"), std::string::npos) << run.output;
    EXPECT_EQ(run.lines[0], ">ab");
}

TEST(ConsoleFailures, ATerminalThatRefusesItsModesStopsTheProgramAtStart) {
    MemoryScript script;
    script.modes_error = EIO;
    bool body_ran = false;
    const MemoryRun run = run_script([&] { body_ran = true; }, script);
    EXPECT_FALSE(body_ran);
    EXPECT_EQ(run.exit_status, EIO);
    EXPECT_EQ(run.error_report.rfind("Runtime error 005 at ", 0), 0u) << run.error_report;
    EXPECT_EQ(run.output, "");
}

TEST(ConsoleKeys, FromAPipeNothingIsTimedAndTheEndOfInputEndsWhatIsHeld) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // a pause between two
        bool from_terminal;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Escape, a pause, [A from a pipe", {"\x1b", "[A"}, false, {0, 72}},
        {"Escape, a pause, [A on a terminal", {"\x1b", "[A"}, true, {27, '[', 'A'}},
        {"a Cyrillic letter split by a pause, from a pipe", {"\xd0", "\xb6"}, false, {0xA6}},
        {"a Cyrillic letter split by a pause, on a terminal", {"\xd0", "\xb6"}, true, {0xA6}},
        {"a pipe ending after Escape", {"a\x1b"}, false, {'a', 27}},
        {"a pipe ending inside a sequence", {"a\x1b[1;"}, false, {'a'}},
    };
    for (const Case& c : cases) {
        std::vector<int> codes;
        MemoryScript script;
        script.chunks = c.chunks;
        script.keys_from_terminal = c.from_terminal;
        const MemoryRun run = run_script(
            [&] {
                for (;;) codes.push_back(read_key());
            },
            script);
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(run.exit_status, 0) << c.name;
    }
}

TEST(ConsoleFailures, AWaitForRoomThatASignalInterruptsIsMadeAgainAndTheOutputArrivesWhole) {
    // Output left non-blocking by another program is full at every write, and the wait for room is
    // interrupted by a signal (the first time a resize that leaves the window as it was) before it
    // finds room.
    for (const bool terminal : {true, false}) {
        const char* name = terminal ? "to a terminal" : "to a pipe";
        MemoryScript clean;
        clean.chunks = {"ab\r"};
        clean.screen_is_terminal = terminal;
        MemoryScript busy = clean;
        busy.busy_writes = true;
        busy.interrupted_room_waits = true;
        const auto body = [] {
            clear_screen();
            write_text("Строка"_t, 0);
            end_line();
            write_char('>', 0);
            wait_enter();
            write_int(42, 4);
            end_line();
        };
        const MemoryRun expected = run_script(body, clean);
        const MemoryRun run = run_script(body, busy);
        EXPECT_EQ(run.exit_status, 0) << name;
        EXPECT_EQ(run.error_report, "") << name;
        // To a terminal the resize is answered by a redraw of the same screen after the first send,
        // written in a write of its own; the rest is the clean run's output.
        const int redraws = terminal ? 1 : 0;
        std::string output = run.output;
        if (terminal) {
            const std::size_t redraw = output.find("\x1b[H\x1b[2J", 1);
            ASSERT_NE(redraw, std::string::npos) << name << ": no redraw after the resize";
            output.erase(redraw, run.output.size() - expected.output.size());
        }
        EXPECT_EQ(output, expected.output) << name;
        EXPECT_EQ(run.lines, expected.lines) << name;
        EXPECT_GT(run.writes, expected.writes + redraws) << name << ": the output was never full";
        EXPECT_EQ(run.writable_waits, 2 * (run.writes - expected.writes - redraws))
            << name << ": each wait made again once";
    }
}

TEST(ConsoleFailures, TheReportSurvivesAShortOrBusyWriteAndAFailedOneStillEndsWithTheStatus) {
    struct Case {
        const char* name;
        int error_write_error;  // every write to standard error fails with this (0: none does)
        bool short_error_writes;
        bool busy_error_writes;  // each write first finds standard error full (EAGAIN)
        bool reported;           // the whole report reaches standard error
    };
    const Case cases[] = {
        {"standard error takes all", 0, false, false, true},
        {"standard error takes half of each write", 0, true, false, true},
        {"standard error, left non-blocking, is full for a moment", 0, false, true, true},
        {"standard error is full", ENOSPC, false, false, false},
        {"standard error is closed", EBADF, false, false, false},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.failing_write = 1;
        script.write_error = EIO;
        script.short_error_writes = c.short_error_writes;
        script.busy_error_writes = c.busy_error_writes;
        script.error_write_error = c.error_write_error;
        script.chunks = {"\r"};
        const MemoryRun run = run_script(
            [] {
                write_char('x', 0);
                wait_enter();
            },
            script);
        EXPECT_EQ(run.exit_status, EIO) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
        if (c.reported) {
            EXPECT_EQ(run.error_report.rfind("Runtime error 005 at console/tests/console_test.cpp:", 0), 0u)
                << c.name << ": " << run.error_report;
            EXPECT_EQ(run.error_report.find('\n'), run.error_report.size() - 1) << c.name << ": " << run.error_report;
        } else {
            EXPECT_EQ(run.error_report, "") << c.name;
        }
    }
}

// Writes ">" on a cleared screen, waits for a line if `line`, then reads keys into `codes` until the
// input ends.
MemoryRun run_prompt_and_keys(const MemoryScript& script, bool line, std::vector<int>& codes) {
    return run_script(
        [&] {
            clear_screen();
            write_char('>', 0);
            check_io();
            if (line) wait_enter();
            for (;;) codes.push_back(read_key());
        },
        script);
}

TEST(ConsoleKeys, CtrlCOnTheTerminalEndsAtOnceAndDropsWhatWasTypedWithIt) {
    // The terminal makes Ctrl+C a signal: the byte is never read, and neither is anything typed with it.
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // a pause between two
        bool line;                        // waits for Enter, else reads single keys
        std::string shown;                // the first line at the end
    };
    const Case cases[] = {
        {"at a line prompt", {"ab", "\x03"}, true, ">ab^C"},
        {"typed with keys before and after it",
         {"ab",
          "c\x03"
          "d\r"},
         true,
         ">ab^C"},
        {"while single keys are read", {"1", "\x03"}, false, ">^C"},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = c.chunks;
        std::vector<int> codes;
        const MemoryRun run = run_prompt_and_keys(script, c.line, codes);
        EXPECT_EQ(run.exit_status, 255) << c.name;
        EXPECT_EQ(run.lines[0], c.shown) << c.name;
        EXPECT_EQ(run.line, 2) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
        EXPECT_EQ(run.keys_left, 0) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
        EXPECT_EQ(codes, c.line ? std::vector<int>{} : std::vector<int>{'1'}) << c.name;
    }
}

TEST(ConsoleKeys, OnATerminalOfAnotherSessionCtrlCIsAKeyThatStopsTheProgram) {
    struct Case {
        const char* name;
        bool foreign;
        bool keys_signal;  // the program mode has the terminal signal Ctrl+C
        int status;
        const char* shown;
    };
    // On its own terminal the terminal makes Ctrl+C a signal; on another session's it must not, and the
    // byte read is taken for the same stop.
    const Case cases[] = {
        {"own terminal", false, true, 255, ">ab^C"},
        {"another session's terminal", true, false, 255, ">ab^C"},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {"ab", "\x03z\r"};
        script.foreign_terminal = c.foreign;
        const MemoryRun run = run_script(
            [] {
                write_char('>', 0);
                wait_enter();
                end_program(0);
            },
            script);
        EXPECT_EQ(run.keys_signal, c.keys_signal) << c.name;
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(run.lines[0], c.shown) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
    }
}

TEST(ConsoleKeys, OnATerminalOfAnotherSessionCtrlZAndCtrlBackslashAreIgnoredKeys) {
    for (const bool foreign : {false, true}) {
        std::vector<int> codes;
        MemoryScript script;
        script.chunks = {
            "a\x1a"
            "b\x1c"
            "c"};
        script.foreign_terminal = foreign;
        run_script(
            [&] {
                for (;;) codes.push_back(read_key());
            },
            script);
        // On its own terminal a byte 26 or 28 that is read was typed with the terminal's signals off.
        const std::vector<int> expected =
            foreign ? std::vector<int>{'a', 'b', 'c'} : std::vector<int>{'a', 26, 'b', 28, 'c'};
        EXPECT_EQ(codes, expected) << foreign;
    }
}

// Ctrl+C, Ctrl+Z and Ctrl+\ in the forms that tell their modifiers (kitty's CSI u, xterm's
// modifyOtherKeys) pass the terminal's line discipline: the console does what the terminal does for
// their bytes, on its own terminal a signal, on another session's terminal the key where its byte
// is one (Ctrl+C) and nothing where it is not (Ctrl+Z, Ctrl+\\), from a pipe the key.
TEST(ConsoleKeys, CtrlCZAndBackslashAsSequencesDoWhatTheirBytesDo) {
    struct Case {
        const char* name;
        std::string keys;
        bool foreign;
        bool from_terminal;
        bool redrawn;  // stopped and continued: the screen drawn again
        int status;
        std::vector<int> codes;  // what read_key gave
    };
    const Case cases[] = {
        {"kitty's Ctrl+C", "a\x1b[99;5ub", false, true, false, 255, {'a'}},
        {"xterm's modifyOtherKeys Ctrl+C", "a\x1b[27;5;99~b", false, true, false, 255, {'a'}},
        {"Ctrl+Break as kitty's Ctrl+Pause", "a\x1b[57362;5ub", false, true, false, 255, {'a'}},
        {"Ctrl+C on another session's terminal", "a\x1b[99;5ub", true, true, false, 255, {'a'}},
        {"Ctrl+C from a pipe: the key", "a\x1b[99;5ub", false, false, false, 0, {'a', 3, 'b'}},
        {"kitty's Ctrl+Z: a stop", "a\x1b[122;5ub", false, true, true, 0, {'a', 'b'}},
        {"modifyOtherKeys Ctrl+Z: a stop", "a\x1b[27;5;122~b", false, true, true, 0, {'a', 'b'}},
        {"Ctrl+Z on another session's terminal: ignored", "a\x1b[122;5ub", true, true, false, 0, {'a', 'b'}},
        {"Ctrl+Z from a pipe: the key", "a\x1b[122;5ub", false, false, false, 0, {'a', 26, 'b'}},
        {"kitty's Ctrl+\\: the end by SIGQUIT", "a\x1b[92;5ub", false, true, false, 128 + SIGQUIT, {'a'}},
        {"Ctrl+\\ on another session's terminal: ignored", "a\x1b[92;5ub", true, true, false, 0, {'a', 'b'}},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {c.keys};
        script.foreign_terminal = c.foreign;
        script.keys_from_terminal = c.from_terminal;
        std::vector<int> codes;
        const MemoryRun run = run_prompt_and_keys(script, false, codes);
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(run.lines[0], c.status == 255 ? ">^C" : ">") << c.name;
        EXPECT_EQ(run.output.find("\x1b[H\x1b[2J", 1) != std::string::npos, c.redrawn) << c.name;
        if (c.from_terminal) {
            EXPECT_TRUE(run.modes_restored) << c.name;
        }
    }
}

// At a line prompt every other modified key in those forms is one key that adds nothing; Enter,
// Backspace and Escape in them are those keys.
TEST(ConsoleKeys, WaitEnterTakesTheModifiedKeysOfEveryFormAsTheKeysThemselves) {
    struct Case {
        std::string keys;
        std::string shown;
    };
    const Case cases[] = {
        {"ab\x1b[97;7u\x1b[97;9u\x1b[110;3u\x1b[1090;3u\x1b[27;3;110~\x1b[9;3u\x1b[27;3u\x1b[57376uc\r", ">abc"},
        {"ab\x1b[127u"
         "c\x1b[127;5u"
         "d\x1b[13u",
         ">ad"},
        {"ab\x1b[27uc\x1b[27;5;13~", ">c"},
        {"ab\x1b[97;2u\x1b[1090u\x1b[1090;2u\x1b[27;2;33~\x1b[106;5u", ">abAтТ!"},
        {"ab\xc3\x91\xc2\x82\x1b[1090;3:3u\x1b[13;3u\x1b[127;3uc\r", ">abc"},
    };
    for (const auto& c : cases) {
        const MemoryRun run = run_in_memory(
            [] {
                write_char('>', 0);
                wait_enter();
            },
            {c.keys});
        EXPECT_EQ(run.lines[0], c.shown) << c.keys;
        EXPECT_EQ(run.line, 2) << c.keys;
        EXPECT_EQ(run.exit_status, 0) << c.keys;
    }
}
