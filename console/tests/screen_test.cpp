#include "console/screen.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

Screen& small_screen(int width, int height) {
    static Screen screen;
    reset_screen(screen, width, height);
    return screen;
}

void apply_bytes(Screen& screen, const std::string& bytes) {
    for (char byte : bytes) apply_byte(screen, static_cast<unsigned char>(byte));
}

}  // namespace

TEST(Screen, ControlBytesMoveTheCursor) {
    struct Case {
        std::string bytes;
        int column, line;
    };
    const Case cases[] = {
        {"ab", 3, 1},
        {"ab\r", 1, 1},
        {"ab\n", 3, 2},  // line feed keeps the column
        {"ab\r\n", 1, 2},
        {"ab\n\r", 1, 2},  // the other order ends a line the same way
        {"ab\b", 2, 1},
        {"\b", 1, 1},          // no backspace past column 1
        {"a\a", 2, 1},         // the bell moves nothing
        {"abcdefghij", 1, 2},  // the last column sends the cursor to the next line at once
        {"abcdefghij\r\n", 1, 3},
    };
    for (const auto& c : cases) {
        Screen& screen = small_screen(10, 4);
        apply_bytes(screen, c.bytes);
        EXPECT_EQ(screen.column, c.column) << c.bytes;
        EXPECT_EQ(screen.line, c.line) << c.bytes;
    }
}

TEST(Screen, EveryOtherByteIsShownByItsGlyph) {
    Screen& screen = small_screen(80, 4);
    for (int byte = 0; byte < 256; ++byte) {
        if (byte == 7 || byte == 8 || byte == 10 || byte == 13) continue;
        reset_screen(screen, 80, 4);
        const ScreenEffect effect = apply_byte(screen, static_cast<unsigned char>(byte));
        EXPECT_TRUE(effect.shown) << byte;
        EXPECT_EQ(screen.cells[0][0], byte);
        EXPECT_EQ(screen.column, 2);
    }
    reset_screen(screen, 80, 4);
    apply_bytes(screen, std::string("\x01\x1b\x7f", 3));
    EXPECT_EQ(screen_line(screen, 1), "☺←⌂");
}

TEST(Screen, MovingDownFromTheLastLineScrolls) {
    Screen& screen = small_screen(5, 3);
    std::vector<std::string> gone;
    // "three" fills its line: the wrap scrolls, then \n again. A byte that scrolls takes the first line.
    for (const char byte : std::string("one\r\ntwo\r\nthree\nfour")) {
        const std::string first = screen_line(screen, 1);
        const bool on_last_line = screen.line == screen.height;
        if (apply_byte(screen, static_cast<unsigned char>(byte)).moved_down && on_last_line) gone.push_back(first);
    }
    EXPECT_EQ(gone, (std::vector<std::string>{std::string("one"), std::string("two")}));
    EXPECT_EQ(screen_line(screen, 1), "three");
    EXPECT_EQ(screen_line(screen, 2), "");
    EXPECT_EQ(screen_line(screen, 3), "four");
    EXPECT_EQ(screen.line, 3);
    EXPECT_EQ(screen.column, 5);
}

TEST(Screen, LaidOutAtAnotherWidthItsLinesWrapAsIfWrittenAtThatWidth) {
    struct Case {
        const char* name;
        std::string bytes;  // written on a screen of 10 by 4
        int width, height;  // of the window it is laid out in
        std::vector<std::string> lines;
        int column, line;
    };
    const Case cases[] = {
        {"at its own width, as it is", "abc\r\n0123456789xy", 10, 4, {"abc", "0123456789", "xy", ""}, 3, 3},
        {"a line that went on wraps again", "0123456789ab", 4, 5, {"0123", "4567", "89ab", "", ""}, 1, 4},
        // The line end after a full line starts no other, as on a terminal; at its own width the
        // screen keeps the empty line its own rule gave.
        {"a full line and its line end", "0123456789\r\nx", 5, 5, {"01234", "56789", "x", "", ""}, 2, 3},
        {"a full line at its own width", "0123456789\r\nx", 10, 4, {"0123456789", "", "x", ""}, 2, 3},
        {"lines that fit stay", "ab\r\ncd", 3, 4, {"ab", "cd", "", ""}, 3, 2},
        {"the cursor past the text, after blanks", "ab   ", 2, 4, {"ab", "", "", ""}, 2, 3},
        {"the lines that end with the cursor's", "abc\r\ndef\r\nghij", 2, 3, {"gh", "ij", ""}, 1, 3},
        {"one column", "ab\r\nc", 1, 6, {"a", "b", "c", "", "", ""}, 1, 4},
        {"wider and taller than the screen", "abc", 20, 6, {"abc", "", "", "", "", ""}, 4, 1},
    };
    for (const Case& c : cases) {
        Screen& screen = small_screen(10, 4);
        apply_bytes(screen, c.bytes);
        static Screen window;
        lay_out(screen, window, c.width, c.height);
        std::vector<std::string> lines;
        for (int line = 1; line <= window.height; ++line) lines.push_back(screen_line(window, line));
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(window.column, c.column) << c.name;
        EXPECT_EQ(window.line, c.line) << c.name;
    }
}
