// The console's operations on the in-memory screen: field widths, numbers, keys and line input.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include "console/testing/memory_console.hpp"

namespace {

std::vector<std::string> padded_lines(std::vector<std::string> lines, std::size_t height = 25) {
    lines.resize(height);
    return lines;
}

}  // namespace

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
    EXPECT_EQ(run.lines, padded_lines({"x"}));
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
    };
    for (const auto& c : cases) {
        MemoryRun run;
        if (c.keys.size() == 1)
            run = run_in_memory(
                [] {
                    write_char('>', 0);
                    wait_enter();
                },
                {c.keys[0]});
        else
            run = run_in_memory(
                [] {
                    write_char('>', 0);
                    wait_enter();
                },
                {c.keys[0], c.keys[1]});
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
