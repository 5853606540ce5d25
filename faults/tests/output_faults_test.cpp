// Standard output that cannot be written: a full device, a closed descriptor, a pipe nobody reads, a
// file past the file-size limit. Every program stops with the operating system's error number, says so
// once on standard error, and gives back the terminal it was run from.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "recorded.hpp"
#include "testsupport/scratch.hpp"
#include "testsupport/tmux_session.hpp"

namespace {

using namespace std::chrono_literals;

class OutputFaultsOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, OutputFaultsOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(OutputFaultsOfEachProgram, EveryProgramStopsWithTheErrorOfTheFailedWrite) {
    struct Case {
        const char* name;
        Stream output;
        int number;
    };
    const Case cases[] = {
        {"a full device", Stream::full, ENOSPC},
        {"a closed standard output", Stream::closed, EBADF},
        {"a pipe whose reader has gone", Stream::broken_pipe, EPIPE},
    };
    const ProgramCase& program = GetParam();
    for (const Case& c : cases) {
        for (const bool from_terminal : {true, false}) {
            Launch launch;
            launch.program = built_program(program.name);
            launch.output = c.output;
            launch.input = from_terminal ? Stream::terminal : Stream::pipe;
            launch.input_bytes = program.finishing_keys;
            Running running = start_program(launch);
            // From a terminal the keys come only once the program reads them.
            if (from_terminal) type_keys(running, program.finishing_keys);
            const Outcome outcome = finish_program(running);
            expect_failure_stop(outcome, c.number,
                                std::string(program.name) + " with " + c.name +
                                    (from_terminal ? ", run from a terminal" : ", keys piped in"));
        }
    }
}

TEST(OutputFaults, AFileSizeLimitIsAFailedWrite) {
    const ScratchFolder traces("screens-fault");  // goes after the run, which writes into it
    const Recorded recorded =
        start_recorded(Start{"heapsort", "", false, {"--file-size", "0", "--output", traces.path + "/trace"}, ""});
    expect_end(recorded, "exit 27", "ulimit -f 0");
    EXPECT_TRUE(wait_for_text(recorded.session, "Runtime error 027 at ", 10s));
}
