// Faults injected into the system calls themselves: the N-th write fails, for every N a run reaches;
// every write is cut short or first interrupted; the N-th read fails.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "checks.hpp"
#include "fault_run.hpp"

namespace {

struct Arrangement {
    const char* name;
    Stream input;
    Stream output;
};

// From a terminal with the keys typed, and with both ends pipes.
const Arrangement arrangements[] = {
    {"on a terminal", Stream::terminal, Stream::terminal},
    {"between pipes", Stream::pipe, Stream::pipe},
};

Outcome run_with(const ProgramCase& program, const Arrangement& arrangement, std::vector<std::string> environment) {
    Launch launch;
    launch.program = preloadable_program(program.name);
    launch.input = arrangement.input;
    launch.output = arrangement.output;
    launch.input_bytes = program.finishing_keys;
    launch.environment = std::move(environment);
    Running running = start_program(launch);
    if (arrangement.input == Stream::terminal) type_keys(running, program.finishing_keys);
    return finish_program(running);
}

// Runs the program with the shim failing call N = 1, 2, ... until a run no longer reaches call N;
// every run that reaches it must stop with `number`. Returns how many calls the runs reached.
int sweep(const ProgramCase& program, const Arrangement& arrangement, const std::string& shim,
          const std::string& counter, int number, const std::string& errno_setting) {
    const std::string directory = make_directory();
    const std::string hit = directory + "/hit";
    int n = 1;
    for (; n < 50; ++n) {
        unlink(hit.c_str());
        const Outcome outcome = run_with(program, arrangement,
                                         {"LD_PRELOAD=" + shim_path(shim), counter + "=" + std::to_string(n),
                                          errno_setting + "=" + std::to_string(number), "FAULT_HIT=" + hit});
        const std::string label = std::string(program.name) + " " + arrangement.name + ", " + counter + "=" +
                                  std::to_string(n) + ", error " + std::to_string(number);
        if (!file_exists(hit)) {
            expect_normal_end(outcome, label);
            break;
        }
        expect_failure_stop(outcome, number, label);
    }
    remove_directory(directory);
    return n - 1;
}

}  // namespace

TEST(InjectedFaults, TheNthWriteFailingStopsWithItsErrorForEveryN) {
    for (const ProgramCase& program : demonstration_programs()) {
        for (const Arrangement& arrangement : arrangements) {
            for (const int number : {ENOSPC, EIO}) {
                const int reached =
                    sweep(program, arrangement, "write_fault", "FAULT_WRITE_FAIL", number, "FAULT_WRITE_ERRNO");
                // At least the screen before the wait and the line end after Enter are written.
                EXPECT_GE(reached, program.finishing_keys == std::string("\r") ? 2 : 1)
                    << program.name << " " << arrangement.name;
            }
        }
    }
}

TEST(InjectedFaults, TheNthReadFailingStopsWithItsErrorForEveryN) {
    for (const ProgramCase& program : demonstration_programs()) {
        for (const Arrangement& arrangement : arrangements) {
            const int reached = sweep(program, arrangement, "read_fault", "FAULT_READ_FAIL", EIO, "FAULT_READ_ERRNO");
            EXPECT_GE(reached, 1) << program.name << " " << arrangement.name;
        }
    }
}

TEST(InjectedFaults, ShortAndInterruptedWritesGiveTheOutputOfACleanRun) {
    const Arrangement keys_piped[] = {
        {"to a terminal", Stream::pipe, Stream::terminal},
        {"to a pipe", Stream::pipe, Stream::pipe},
    };
    const std::string shim = "LD_PRELOAD=" + shim_path("write_fault");
    for (const ProgramCase& program : demonstration_programs()) {
        for (const Arrangement& arrangement : keys_piped) {
            const Outcome clean = run_with(program, arrangement, {});
            const std::string label = std::string(program.name) + " " + arrangement.name;
            expect_normal_end(clean, label + ", clean");
            ASSERT_GT(clean.output.size(), 100u) << label;
            for (const char* setting : {"FAULT_WRITE_SHORT=1", "FAULT_WRITE_EINTR=1"}) {
                const Outcome faulty = run_with(program, arrangement, {shim, setting});
                expect_normal_end(faulty, label + ", " + setting);
                EXPECT_EQ(faulty.output, clean.output) << label << ", " << setting;
            }
        }
    }
}
