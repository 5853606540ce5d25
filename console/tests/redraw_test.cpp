// The console after a stop and a resize on the in-memory console: what the window shows at every size,
// the typed line taken back across the window's own wrap, and what is written, or not, to put it back.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "console/testing/raw_text.hpp"
#include "console/tests/numbered_lines.hpp"
#include "testsupport/screens.hpp"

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

// Twenty numbered lines and a prompt, then a typed line: the screen of the resize cases.
void numbered_lines_then_a_line() {
    clear_screen();
    write_numbered_lines(20);
    write_char('>', 0);
    check_io();
    wait_enter();
}

}  // namespace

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

// A prompt, then a typed line.
void a_prompt_then_a_line() {
    clear_screen();
    write_char('>', 0);
    wait_enter();
}

// How often the screen was cleared after the start's own clear.
std::size_t redraws_in(const std::string& output) {
    const std::string clear = "\x1b[H\x1b[2J";
    std::size_t redraws = 0;
    for (std::size_t at = output.find(clear, 1); at != std::string::npos; at = output.find(clear, at + 1)) ++redraws;
    return redraws;
}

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
        const MemoryRun run = run_script(a_prompt_then_a_line, script);
        // One clear to begin with, then one redraw for each change, each before a chunk of its own.
        EXPECT_EQ(redraws_in(run.output), c.changes.size()) << c.name << ": " << run.output;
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

TEST(ConsoleRedraw, TwoChangesBeforeOneLookGetOneRedrawForTheLastSize) {
    MemoryScript script;
    script.chunks = {"a", "b\r"};
    script.window_changes = {{1, 132, 43, false}, {1, 79, 24, false}};
    const MemoryRun run = run_script(a_prompt_then_a_line, script);
    const std::string clear = "\x1b[H\x1b[2J";
    ASSERT_TRUE(run.output.starts_with(clear + ">a" + clear)) << run.output;
    EXPECT_EQ(redraws_in(run.output), 1U) << "one redraw";
    // Made for 79x24: its last line is the 24th, of 79 blanks, and the typed line goes on after it.
    EXPECT_NE(run.output.find("\x1b[24;1H" + std::string(79, ' ') + "\x1b[1;3Hb\r\n"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("\x1b[25;1H"), std::string::npos) << run.output;
    EXPECT_EQ(run.lines[0], ">ab");
}
