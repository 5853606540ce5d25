/*
 * Runs the whole list merge on an in-memory console and compares the screen it leaves with the
 * expected rows. Each case supplies a sample and the keys to type. sample_of turns readable words
 * into the numbered texts the run takes, and run_in_memory hands back the lines, the cursor
 * position, the exit status and the count of unread keys for checking.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/testing/memory_console.hpp"
#include "expected_screens.hpp"
#include "merge_sort.hpp"
#include "test_lists.hpp"
#include "testsupport/screens.hpp"

using namespace listmerge;

namespace {

// Word 1 goes to text[1], so text[0] stays empty. Fewer than 14 words make at() throw, and words
// after the 14th are ignored.
SampleTexts sample_of(const char* words) {
    const std::vector<Text> texts = texts_of(words);
    SampleTexts sample;
    for (int i = 1; i <= sample_count; ++i) sample.text[i] = texts.at(static_cast<std::size_t>(i - 1));
    return sample;
}

TEST(ListMergeScreen, ShowsTheSampleTheTraceAndTheSortedRow) {
    struct Case {
        const char* name;
        SampleTexts sample;
        std::string_view keys;
        std::vector<std::string> screen;
    };
    const Case cases[] = {
        {"built-in sample", builtin_sample, "\r", listmerge_screen},
        // The typed line echoes right after the sorted row.
        {"reversed sample, text typed",
         sample_of("Н М Л К Й И З Ж Е Д Г В Б А"),
         "да\r",
         {
             "   Н   М   Л   К   Й   И   З   Ж   Е   Д   Г   В   Б   А",
             "",
             "   Н   Л   Й   З   Е   Г   Б",
             "   М   К   И   Ж   Д   В   А",
             "",
             "   М   Н   И   Й   Д   Е   А   Б",
             "   К   Л   Ж   З   В   Г",
             "",
             "   К   Л   М   Н   В   Г   Д   Е",
             "   Ж   З   И   Й   А   Б",
             "",
             "   Ж   З   И   Й   К   Л   М   Н",
             "   А   Б   В   Г   Д   Е",
             "",
             "   А   Б   В   Г   Д   Е   Ж   З   И   Й   К   Л   М   Нда",
         }},
    };
    // Both runs in one process: the second must not see anything of the first.
    for (const Case& c : cases) {
        const MemoryRun run = run_in_memory([&] { run_listmerge(c.sample); }, {c.keys});
        EXPECT_EQ(run.lines, padded(c.screen)) << c.name;
        EXPECT_TRUE(run.scrolled_off.empty()) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
        EXPECT_EQ(run.line, 16) << c.name;
        EXPECT_EQ(run.exit_status, 0) << c.name;
        EXPECT_EQ(run.keys_left, 0) << c.name;
    }
}

}  // namespace
