// The system failing under every program, in-process through the console's platform seam: the N-th
// write failing, for every N a run reaches; every write cut short or first interrupted; the N-th read
// failing. From a terminal and between pipes. Each run takes well under a millisecond.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "console/console.hpp"
#include "console/testing/memory_console.hpp"
#include "failure_report.hpp"
#include "suite/program_bodies.hpp"
#include "testsupport/programs.hpp"

// A failure stop ends the process, which gives back what the body held; in-process it unwinds instead,
// and the nodes a stopped body held are left behind. They are not leaks of the program.
// NOLINTNEXTLINE(bugprone-reserved-identifier,readability-identifier-naming): the name AddressSanitizer reads.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace {

using Body = ProgramBody;
const auto& bodies = program_bodies;

struct Arrangement {
    const char* name;
    bool terminal;  // keys from and screen to a terminal, else both pipes
};

const Arrangement arrangements[] = {{"on a terminal", true}, {"between pipes", false}};

MemoryRun run_body(const Body& body, const Arrangement& arrangement, MemoryScript script) {
    script.chunks = {suite_program(body.name).finishing_keys};
    script.keys_from_terminal = arrangement.terminal;
    script.screen_is_terminal = arrangement.terminal;
    return run_script(
        [&] {
            body.run();
            end_program(0);
        },
        script);
}

// The run stopped with the failure stop for `number`, once, at a line that holds a console operation,
// and put the terminal's modes back.
void expect_failure_stop(const MemoryRun& run, int number, const std::string& label) {
    EXPECT_EQ(run.exit_status, number) << label;
    EXPECT_EQ(failure_report_fault(run.error_report, number), "") << label;
    EXPECT_TRUE(run.modes_restored) << label;
}

void expect_normal_end(const MemoryRun& run, const std::string& label) {
    EXPECT_EQ(run.exit_status, 0) << label;
    EXPECT_EQ(run.error_report, "") << label;
    EXPECT_TRUE(run.modes_restored) << label;
}

enum class Call { write, read };

// Fails call N = 1, 2, ... with `number` until a run no longer reaches call N; every run that reaches
// it must stop with `number`. Returns how many calls the runs reached.
int sweep(const Body& body, const Arrangement& arrangement, Call call, int number) {
    int n = 1;
    for (; n < 100; ++n) {
        MemoryScript script;
        if (call == Call::write) {
            script.failing_write = n;
            script.write_error = number;
        } else {
            script.failing_read = n;
            script.read_error = number;
        }
        const MemoryRun run = run_body(body, arrangement, script);
        const std::string label = std::string(body.name) + " " + arrangement.name + ", " +
                                  (call == Call::write ? "write " : "read ") + std::to_string(n) + " fails with " +
                                  std::to_string(number);
        const int reached = call == Call::write ? run.writes : run.reads;
        if (reached < n) {
            expect_normal_end(run, label);
            break;
        }
        expect_failure_stop(run, number, label);
    }
    return n - 1;
}

}  // namespace

TEST(PlatformFaults, TheNthWriteFailingStopsWithItsErrorForEveryN) {
    for (const Body& body : bodies) {
        for (const Arrangement& arrangement : arrangements) {
            for (const int number : {ENOSPC, EIO}) {
                const int reached = sweep(body, arrangement, Call::write, number);
                // At least the screen before the wait and the line end after Enter are written.
                EXPECT_GE(reached, suite_program(body.name).reads_line ? 2 : 1) << body.name << " " << arrangement.name;
            }
        }
    }
}

TEST(PlatformFaults, TheNthReadFailingStopsWithItsErrorForEveryN) {
    for (const Body& body : bodies) {
        for (const Arrangement& arrangement : arrangements) {
            const int reached = sweep(body, arrangement, Call::read, EIO);
            EXPECT_GE(reached, 1) << body.name << " " << arrangement.name;
        }
    }
}

TEST(PlatformFaults, ShortInterruptedAndBusyWritesGiveTheOutputOfACleanRun) {
    for (const Body& body : bodies) {
        for (const Arrangement& arrangement : arrangements) {
            const std::string label = std::string(body.name) + " " + arrangement.name;
            const MemoryRun clean = run_body(body, arrangement, MemoryScript{});
            expect_normal_end(clean, label + ", clean");
            ASSERT_GT(clean.output.size(), 100u) << label;
            MemoryScript short_writes;
            short_writes.short_writes = true;
            MemoryScript interrupted_writes;
            interrupted_writes.interrupted_writes = true;
            // Output left non-blocking by another program: each write first finds it full (EAGAIN).
            MemoryScript busy_writes;
            busy_writes.busy_writes = true;
            for (const MemoryScript& script : {short_writes, interrupted_writes, busy_writes}) {
                const MemoryRun faulty = run_body(body, arrangement, script);
                const std::string kind = script.short_writes         ? "short writes"
                                         : script.interrupted_writes ? "interrupted writes"
                                                                     : "busy writes";
                expect_normal_end(faulty, label + ", " + kind);
                EXPECT_EQ(faulty.output, clean.output) << label << ", " << kind;
                EXPECT_GT(faulty.writes, clean.writes) << label << ", " << kind << ": the fault was not met";
                EXPECT_EQ(faulty.writable_waits, script.busy_writes ? faulty.writes - clean.writes : 0)
                    << label << ", " << kind << ": a wait for each full output, and only then";
            }
        }
    }
}

TEST(PlatformFaults, AStopAndContinueInAnyCallEndsAsACleanRunDoes) {
    // Stopped in its N-th call, for every N a run reaches: in the terminal's set-up, a write, the
    // wait for a key, the read, the restore at the end. The screen is drawn again after the continue,
    // so the bytes differ; what the screen shows, the status and the modes do not.
    for (const Body& body : bodies) {
        for (const Arrangement& arrangement : arrangements) {
            const MemoryRun clean = run_body(body, arrangement, MemoryScript{});
            const std::string name = std::string(body.name) + " " + arrangement.name;
            expect_normal_end(clean, name + ", clean");
            ASSERT_GT(clean.calls, 3) << name;
            for (int n = 1; n <= clean.calls; ++n) {
                MemoryScript script;
                script.stopped_call = n;
                const MemoryRun stopped = run_body(body, arrangement, script);
                const std::string label = name + ", stopped in call " + std::to_string(n);
                expect_normal_end(stopped, label);
                EXPECT_EQ(all_lines(stopped), all_lines(clean)) << label;
                EXPECT_EQ(std::make_pair(stopped.column, stopped.line), std::make_pair(clean.column, clean.line))
                    << label;
                if (!arrangement.terminal) {
                    EXPECT_EQ(stopped.output, clean.output) << label;
                }
            }
        }
    }
}
