// The console's writes on the in-memory screen: field widths, numbers, byte 0 and the clear.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "console/testing/memory_console.hpp"
#include "console/testing/raw_text.hpp"
#include "testsupport/screens.hpp"

TEST(ConsoleWrites, FieldWidthsAndNumbers) {
    struct Case {
        void (*write)();
        const char* shown;
    };
    // The width is a minimum that pads on the left: "ж" in 4 gets three blanks, "длинный" in 3 is
    // written whole, and the sign counts, so -5 in 4 gets two.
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
            // The bar marks where the write left the cursor, so a missing or extra blank shifts
            // it.
            write_char('|', 0);
        });
        std::string expected = c.shown;
        // The empty text's row already ends in its bar; the others get theirs here.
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
    // The explicit length 4 keeps the zero byte, at which a plain literal would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(cells), 4), std::string("   \0", 4));
    EXPECT_EQ(run.column, 5);
}

TEST(ConsoleWrites, ClearScreenBlanksEverythingAndHomesTheCursor) {
    const MemoryRun run = run_in_memory([] {
        // Thirty lines overrun the 25 of the screen, so the clear comes after scrolling, with the
        // cursor far from home.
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
