// The console's failure stop on the in-memory console: the report and its place, a terminal that
// refuses its modes, writes that find the output full, and a report that standard error takes only
// in part or not at all.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/testing/memory_console.hpp"
#include "console/testing/raw_text.hpp"

TEST(ConsoleFailures, RunErrorReportsNumberAndLocation) {
    const MemoryRun run = run_in_memory([] { run_error(203); });
    EXPECT_EQ(run.exit_status, 203);
    EXPECT_EQ(run.error_report.rfind("Runtime error 203 at console/tests/failure_test.cpp:", 0), 0u)
        << run.error_report;
    EXPECT_EQ(run.error_report.back(), '\n');
    const MemoryRun small = run_in_memory([] { run_error(5); });
    EXPECT_EQ(small.error_report.substr(0, 18), "Runtime error 005 ");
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
            EXPECT_EQ(run.error_report.rfind("Runtime error 005 at console/tests/failure_test.cpp:", 0), 0u)
                << c.name << ": " << run.error_report;
            EXPECT_EQ(run.error_report.find('\n'), run.error_report.size() - 1) << c.name << ": " << run.error_report;
        } else {
            EXPECT_EQ(run.error_report, "") << c.name;
        }
    }
}

TEST(ConsoleFailures, AWriteMadeForAFullBufferThatFailsStopsAtTheCheckAfterItsStatement) {
    // 400 rows of 61 bytes are more than the output holds: it is written out in the middle of them,
    // long before the wait, and that write's failure is the next check's to report.
    for (const bool terminal : {true, false}) {
        const char* name = terminal ? "to a terminal" : "to a pipe";
        MemoryScript script;
        script.chunks = {"\r"};
        script.screen_is_terminal = terminal;
        script.failing_write = 1;
        script.write_error = ENOSPC;
        int rows = 0;
        int check_line = 0;
        const MemoryRun run = run_script(
            [&] {
                for (; rows < 400; ++rows) {
                    write_text(make_text<60>(std::string(60, 'x')), 0);
                    end_line();
                    check_line = __LINE__ + 1;
                    check_io();
                }
                wait_enter();
            },
            script);
        EXPECT_EQ(run.exit_status, ENOSPC) << name;
        EXPECT_LT(rows, 400) << name << ": the failure waited for the wait";
        EXPECT_EQ(run.error_report,
                  "Runtime error 028 at console/tests/failure_test.cpp:" + std::to_string(check_line) + ".\n")
            << name;
    }
}
