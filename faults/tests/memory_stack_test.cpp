// Memory and stack running out: error 203 for a node that cannot be had, 202 for a stack that is used
// up, and in both cases the terminal given back.
#include <gtest/gtest.h>

#include <signal.h>

#include <regex>
#include <string>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "testsupport/scratch.hpp"
#include "testsupport/stack_report.hpp"

namespace {

constexpr long megabyte = 1L << 20;

Launch probe(const char* mode) {
    Launch launch;
    launch.program = built_program("fault_probe");
    launch.arguments = {mode};
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    return launch;
}

class MemoryOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, MemoryOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST(MemoryAndStack, NodesRefusedUnderALowAddressSpaceLimitStopWith203) {
    struct Case {
        const char* mode;
        long limit;
    };
    const Case cases[] = {
        {"memory", 16 * megabyte}, {"memory", 20 * megabyte},  {"memory", 24 * megabyte},
        {"memory", 48 * megabyte}, {"starved", 24 * megabyte},
    };
    for (const Case& c : cases) {
        Launch launch = probe(c.mode);
        launch.address_space_limit = c.limit;
        const Outcome outcome = run_program(launch, std::chrono::seconds(20));
        expect_failure_stop(outcome, 203,
                            std::string(c.mode) + " under " + std::to_string(c.limit / megabyte) + " MiB");
    }
}

TEST_P(MemoryOfEachProgram, TheNthAllocationFailingStopsWith203ForEveryN) {
    const ProgramCase& program = GetParam();
    const ScratchFolder folder("screens-fault");
    const std::string hit = folder.path + "/hit";
    int stops = 0;
    int n = 1;
    for (; n < 200; ++n) {
        unlink(hit.c_str());
        Launch launch;
        launch.program = preloadable_program(program.name);
        launch.input_bytes = std::string("1") + program.finishing_keys;  // hashprobe fills its table
        launch.output = Stream::terminal;
        launch.environment = {"LD_PRELOAD=" + shim_path("malloc_fault"), "FAULT_MALLOC_FAIL=" + std::to_string(n),
                              "FAULT_HIT=" + hit};
        const Outcome outcome = run_program(launch);
        const std::string label = std::string(program.name) + ", malloc " + std::to_string(n) + " fails";
        if (!file_exists(hit)) {
            expect_normal_end(outcome, label);
            break;
        }
        // The C++ run-time's own first request may fail harmlessly; a node's never.
        if (outcome.exit_status == 0) {
            expect_normal_end(outcome, label);
        } else {
            expect_failure_stop(outcome, 203, label);
            ++stops;
        }
    }
    EXPECT_LT(n, 200) << program.name;
    const std::string name = program.name;
    if (name == "hashprobe" || name == "listmerge") {
        EXPECT_GT(stops, 0) << name << " takes nodes";
    }
}

TEST(MemoryAndStack, RunawayRecursionStopsWith202AtTheRecursingFunction) {
    // The limit as a shell sets it; without one, or with one above what is guarded, the program
    // brings it down to what its guard can tell.
    for (const char* stack : {"", "1024", "65536", "2097152", "unlimited"}) {
        const std::string probe_path = built_program("fault_probe");
        Launch launch = probe("stack");
        std::string command = std::string(*stack ? "ulimit -s " : "") + stack + (*stack ? "; " : "");
        command += "exec '" + probe_path + "' stack";
        launch.program = "/bin/sh";
        launch.arguments = {"-c", command};
        const Outcome outcome = run_program(launch, std::chrono::seconds(30));
        const std::string label = std::string("stack limit ") + (*stack ? stack : "as found");
        expect_stack_stop(outcome, probe_path, "addr2line", label);
    }
}

TEST(MemoryAndStack, TheProgramNameIn202IsShownWithItsControlCharactersEscaped) {
    struct Case {
        const char* name;   // as the program is started
        const char* shown;  // in the report
    };
    const Case cases[] = {
        {"\x1b[31mred\x9b", "\\x1b[31mred\\x9b"},  // an escape sequence, and a byte that starts no character
        {"a\xc2\x9b"
         "2J",
         "a\\xc2\\x9b2J"},  // CSI in its UTF-8 form
        {"зонд", "зонд"},   // letters stay as they are
    };
    for (const Case& c : cases) {
        Launch launch = probe("stack");
        launch.program = "/bin/bash";
        launch.arguments = {"-c", "exec -a \"$PROBE_NAME\" '" + built_program("fault_probe") + "' stack"};
        launch.environment = {std::string("PROBE_NAME=") + c.name};
        const Outcome outcome = run_program(launch, std::chrono::seconds(30));
        EXPECT_EQ(outcome.exit_status, 202) << c.shown << ": " << describe(outcome);
        EXPECT_EQ(outcome.error.find('\x1b'), std::string::npos) << outcome.error;
        EXPECT_EQ(outcome.error.rfind(std::string("Runtime error 202 at ") + c.shown + "+0x", 0), 0u) << outcome.error;
    }
}

TEST(MemoryAndStack, TheStackRunningOutInsideASignalHandlerStopsWith202) {
    // The probe leaves ROOM bytes of stack and is sent SIGTERM: with little room the handler's frame
    // or its work runs out (202); with enough it puts the terminal back and ends by the signal. Never a
    // death by the fault itself, with the terminal left in the program's mode.
    for (const char* room : {"256", "1024", "2048", "3072", "4096", "6144", "8192"}) {
        Launch launch = probe("stack-signal");
        launch.arguments.push_back(room);
        const Outcome outcome = run_program(launch, std::chrono::seconds(30));
        const std::string label = std::string("room ") + room;
        EXPECT_TRUE(outcome.finished) << label << ": " << describe(outcome);
        if (outcome.signal == SIGTERM) {
            EXPECT_EQ(outcome.error, "") << label;
        } else {
            EXPECT_EQ(outcome.signal, 0) << label << ": " << describe(outcome);
            EXPECT_EQ(outcome.exit_status, 202) << label << ": " << describe(outcome);
            EXPECT_TRUE(
                std::regex_match(outcome.error, std::regex("Runtime error 202 at fault_probe(\\+0x[0-9a-f]+)?\\.\n")))
                << label << ": " << outcome.error;
            EXPECT_NE(outcome.output.find("глубже"), std::string::npos) << label;
        }
        EXPECT_TRUE(same_settings(outcome.before, outcome.after)) << label << ": terminal not restored";
    }
}

TEST(MemoryAndStack, ToAPipeThe202StopWritesTheUnfinishedLineFirst) {
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"stack"}, std::vector<std::string>{"stack-signal", "2048"}}) {
        Launch launch = probe("stack");
        launch.arguments = arguments;
        launch.input = Stream::null;
        launch.output = Stream::pipe;
        const Outcome outcome = run_program(launch, std::chrono::seconds(30));
        const std::string label = arguments.front() + " to a pipe";
        EXPECT_EQ(outcome.exit_status, 202) << label << ": " << describe(outcome);
        EXPECT_EQ(outcome.output, "глубже") << label << ": the line the cursor stands on, as far as it is written";
        EXPECT_EQ(outcome.error.rfind("Runtime error 202 at fault_probe", 0), 0u) << label << ": " << outcome.error;
    }
}
