/*
 * Checks the sort by its result and by its trace, then the whole program. The sort tests call
 * selection_sort directly on cells, so their output holds no frame and needs no typed key; the
 * program test types keys because finish_frame waits for Enter.
 */
#include "selection_sort.hpp"

#include <gtest/gtest.h>

#include <string>

#include "arraysorts/tests/reference_sort.hpp"
#include "console/testing/memory_console.hpp"
#include "testsupport/screens.hpp"

using namespace arraysorts;
using namespace selectsort;

TEST(SelectionSort, SortsAgainstAReferenceSort) {
    // With n = 8 the byte 0 that load_framed puts in cell 9 stays out of the sort, which would
    // otherwise move it to the front.
    expect_sorts_like_reference(8, on_framed_cells([](CharArray& cells) { selection_sort(cells, 8); }));
}

TEST(SelectionSort, TraceOfAStepInPlaceAndOfEqualMinimums) {
    // "ажаа": step 1 finds "а" already in place; step 2 chooses the first of the two remaining minimums.
    CharArray cells{};
    const auto letters = "ажаа"_t;
    for (int i = 1; i <= 4; ++i) cells.cell[i] = letters.bytes[i - 1];
    // Step 2 takes cell 3 because only a strictly smaller letter replaces the minimum; ж then goes
    // to cell 3, and step 3 moves it on to cell 4.
    const MemoryRun run = run_in_memory([&] { selection_sort(cells, 4); });
    const std::vector<std::string> expected = {
        "                         Пошаговая сортировка",
        "Номера эл. сортировки  \"1\" и \"1\"; Элемент \" а \" меняем местами с эл.\" а \"",
        "   а   ж   а   а",
        "Номера эл. сортировки  \"2\" и \"3\"; Элемент \" ж \" меняем местами с эл.\" а \"",
        "   а   а   ж   а",
        "Номера эл. сортировки  \"3\" и \"4\"; Элемент \" ж \" меняем местами с эл.\" а \"",
        "   а   а   а   ж",
    };
    EXPECT_EQ(all_lines(run), expected);
}

// The outer loop ends at n - 1 = 0, so no step runs.
TEST(SelectionSort, OneCellWritesOnlyTheHeading) {
    CharArray cells{};
    cells.cell[1] = 'x';
    const MemoryRun run = run_in_memory([&] { selection_sort(cells, 1); });
    EXPECT_EQ(all_lines(run), (std::vector<std::string>{"                         Пошаговая сортировка"}));
}

TEST(Selectsort, WholeScreenOfAnOrderedSampleWithEnterTyped) {
    const MemoryRun run = run_in_memory([] { run_selectsort("абвгдежз"_t); }, {"да\r"});
    std::vector<std::string> expected = {"   а   б   в   г   д   е   ж   з",
                                         "                         Пошаговая сортировка"};
    const char* letters[] = {"а", "б", "в", "г", "д", "е", "ж"};
    for (int i = 1; i <= 7; ++i) {
        const std::string n = std::to_string(i);
        expected.push_back("Номера эл. сортировки  \"" + n + "\" и \"" + n + "\"; Элемент \" " + letters[i - 1] +
                           " \" меняем местами с эл.\" " + letters[i - 1] + " \"");
        expected.push_back("   а   б   в   г   д   е   ж   з");
    }
    expected.insert(expected.end(), {"", "       Отсортированный массив", "   а   б   в   г   д   е   ж   з", "да"});
    EXPECT_EQ(run.lines, padded(expected));
    EXPECT_EQ(run.line, 21);
    EXPECT_EQ(run.column, 1);
    EXPECT_EQ(run.exit_status, 0);
}
