/*
 * Runs run_sortsearch on an in-memory console and compares the whole final screen, the cursor, the
 * exit status and the leftover keys with literal expectations. One table drives the test: each row
 * supplies a sample, a key, the typed text and a console size, and a single loop runs and checks
 * the rows in turn. The shared strings below are the screen lines that several rows have in
 * common.
 */
#include "sort_search.hpp"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/testing/memory_console.hpp"
#include "samples.hpp"
#include "testsupport/screens.hpp"

using namespace sortsearch;

namespace {

// count must not be negative: the cast would turn -1 into a huge size and std::string would throw.
std::string blanks(int count) { return std::string(static_cast<std::size_t>(count), ' '); }

const std::string heading = blanks(25) + "Сначала сортируем";
// 66 columns as spelled here. The trailing blank that the program also prints is left out, since
// the expected lines carry none; it matters only where the width is 67.
const std::string explanation = "    Задание выполняю согласно задания №-6 в массиве, а не в списке";
const std::string builtin_row = "   К   В   И   С   Е   Р   Т   А   М   Е   Н   А   Л   О   Г";
// The same 15 letters as builtin_row, four columns to a cell, with both А and both Е kept: sorting
// drops no duplicates.
const std::string builtin_sorted = "   А   А   В   Г   Е   Е   И   К   Л   М   Н   О   Р   С   Т";

struct ScreenCase {
    const char* name;
    SampleTexts sample;
    KeyText key;
    std::string typed;  // what the user types before Enter
    int width;
    int height;
    // Typed text belongs here too, joined to the result sentence, because the console echoes it.
    std::vector<std::string> expected;  // from line 1; the lines after these are empty
    int column;                         // the cursor at the end
    int line;
};

// The table is built inside the test body so that the count check in sample_of reports against a
// running test.
TEST(SortSearchScreen, ShowsBothRowsAndTheResultSentence) {
    const ScreenCase cases[] = {
        // The typed letters echo right after the sentence: it has no line end of its own.
        {"built-in sample, key found",
         builtin_sample,
         builtin_key,
         "да",
         80,
         25,
         {builtin_row, heading, explanation, builtin_sorted, "", blanks(25) + "Элемент- Е -найден" + "да"},
         1,
         7},
        {"sample without the key",
         sample_of(
             {"К"_t, "В"_t, "И"_t, "С"_t, "Ж"_t, "Р"_t, "Т"_t, "А"_t, "М"_t, "Ж"_t, "Н"_t, "А"_t, "Л"_t, "О"_t, "Г"_t}),
         builtin_key,
         "",
         80,
         25,
         {"   К   В   И   С   Ж   Р   Т   А   М   Ж   Н   А   Л   О   Г", heading, explanation,
          "   А   А   В   Г   Ж   Ж   И   К   Л   М   Н   О   Р   С   Т", "", "Данного элемента- Е -нет в списке"},
         1,
         7},
        {"15 equal letters that are the key",
         sample_of(
             {"Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t, "Е"_t}),
         builtin_key,
         "",
         80,
         25,
         {"   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е", heading, explanation,
          "   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е   Е", "", blanks(25) + "Элемент- Е -найден"},
         1,
         7},
        {"another key",
         builtin_sample,
         "Т"_t,
         "",
         80,
         25,
         {builtin_row, heading, explanation, builtin_sorted, "", blanks(25) + "Элемент- Т -найден"},
         1,
         7},
        {"a value longer than a cell",
         sample_of({"Я"_t, "ПРОГРАММИРОВАНИЕ"_t, "Е"_t, "А"_t, "Б"_t, "В"_t, "Г"_t, "Д"_t, "Ж"_t, "З"_t, "И"_t, "Й"_t,
                    "К"_t, "Л"_t, "М"_t}),
         builtin_key,
         "",
         80,
         25,
         {"   ЯПРОГРАММИРОВАНИ   Е   А   Б   В   Г   Д   Ж   З   И   Й   К   Л   М", heading, explanation,
          "   А   Б   В   Г   Д   Е   Ж   З   И   Й   К   Л   МПРОГРАММИРОВАНИ   Я", "",
          blanks(25) + "Элемент- Е -найден"},
         1,
         7},
        // The explanatory line with its trailing blank fills a 67-column line exactly, so the cursor
        // wraps before the line end and an empty line follows it.
        {"explanatory line's trailing blank",
         builtin_sample,
         builtin_key,
         "",
         67,
         25,
         {builtin_row, heading, explanation, "", builtin_sorted, "", blanks(25) + "Элемент- Е -найден"},
         1,
         8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Captures c by reference, so each run uses its own row's sample and key.
        const auto body = [&] { run_sortsearch(c.sample, c.key); };
        // Enter always comes last; with nothing typed it is the only input, and no empty entry is
        // passed.
        const MemoryRun run = c.typed.empty() ? run_in_memory(body, {"\r"}, c.width, c.height)
                                              : run_in_memory(body, {c.typed, "\r"}, c.width, c.height);
        EXPECT_EQ(run.lines, padded(c.expected, c.height));
        // Had the screen scrolled, the lines and cursor row expected here would no longer count
        // from the first line printed.
        EXPECT_TRUE(run.scrolled_off.empty());
        EXPECT_EQ(run.column, c.column);
        EXPECT_EQ(run.line, c.line);
        EXPECT_EQ(run.exit_status, 0);
        // Zero shows that the typed letters and Enter were all consumed before the program ended.
        EXPECT_EQ(run.keys_left, 0);
    }
}

}  // namespace
