// The in-memory terminal, the tests' reference for what a real terminal shows: its reading of the
// cursor position and erase sequences, left-out and zero parameters taking their defaults (ECMA-48
// 5.4.2: CUP's are 1, ED's is 0).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "testsupport/screens.hpp"

TEST(MemoryTerminal, ReadsCursorAndEraseSequencesWithTheirDefaults) {
    struct Case {
        const char* bytes;
        std::vector<std::string> shown;
        int column, line;
    };
    const Case cases[] = {
        {"ab\x1b[;5Hx", {"ab  x"}, 6, 1},
        {"\x1b[3Hx", {"", "", "x"}, 2, 3},
        {"\x1b[2;3Hx", {"", "  x"}, 4, 2},
        {"ab\x1b[0;0Hx", {"xb"}, 2, 1},
        {"ab\x1b[Hx", {"xb"}, 2, 1},
        {"\x1b[99;99Hx", {"", "", "", "", "", "", "", "", "", "", "", "", std::string(79, ' ') + "x"}, 81, 13},
        {"abc\r\nde\x1b[1;2H\x1b[J", {"a"}, 2, 1},
        {"abc\r\nde\x1b[1;2H\x1b[0J", {"a"}, 2, 1},
        {"abc\r\nde\x1b[2;2H\x1b[1J", {}, 2, 2},
        {"abc\r\nde\x1b[2J", {}, 3, 2},
    };
    for (const Case& c : cases) {
        const MemoryRun shown = terminal_shows(c.bytes, 80, 13);
        EXPECT_EQ(shown.lines, padded(c.shown, 13)) << c.bytes;
        EXPECT_EQ(shown.column, c.column) << c.bytes;
        EXPECT_EQ(shown.line, c.line) << c.bytes;
    }
}
