// Keys from one terminal, the screen on another: each gets back its own settings, whatever the other's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>

#include "fault_processes.hpp"
#include "testsupport/polling.hpp"

namespace {

struct Terminal {
    int master = -1;
    int slave = -1;
};

Terminal open_terminal() {
    Terminal terminal;
    winsize size{};
    size.ws_col = 80;
    size.ws_row = 25;
    if (openpty(&terminal.master, &terminal.slave, nullptr, nullptr, &size) != 0) ADD_FAILURE() << "openpty";
    return terminal;
}

// Reads what the program writes until `text` appears or the deadline passes.
bool read_until(int master, std::string& seen, const std::string& text) {
    // The wait between two looks is the wait for the program's next bytes.
    return poll_until(
        std::chrono::seconds(10),
        [&] {
            pollfd ready{master, POLLIN, 0};
            if (seen.find(text) == std::string::npos && poll(&ready, 1, 100) > 0) {
                char bytes[4096];
                const ssize_t got = read(master, bytes, sizeof bytes);
                if (got > 0) seen.append(bytes, static_cast<std::size_t>(got));
            }
            return seen.find(text) != std::string::npos;
        },
        std::chrono::milliseconds(0));
}

class TwoTerminalsOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, TwoTerminalsOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST_P(TwoTerminalsOfEachProgram, InputAndOutputTerminalsAreEachRestoredToTheirOwnSettings) {
    const ProgramCase& program = GetParam();
    const Terminal keys = open_terminal();
    const Terminal screen = open_terminal();
    // The screen's terminal differs from the keyboard's, so that a mix-up shows.
    termios distinct{};
    tcgetattr(screen.slave, &distinct);
    distinct.c_cc[VERASE] = 8;
    distinct.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    tcsetattr(screen.slave, TCSANOW, &distinct);
    termios keys_before{};
    termios screen_before{};
    tcgetattr(keys.slave, &keys_before);
    tcgetattr(screen.slave, &screen_before);

    Launch launch;
    launch.program = built_program(program.name);
    launch.input = Stream::given;
    launch.output = Stream::given;
    launch.error = Stream::given;
    launch.given_input = keys.slave;
    launch.given_output = screen.slave;
    launch.given_error = screen.slave;
    Running running = start_program(launch);
    std::string seen;
    const std::string waiting_for = program.reads_line ? "  " : "3.";
    EXPECT_TRUE(read_until(screen.master, seen, waiting_for)) << program.name;
    // The keyboard's terminal is in the program's mode once the screen has been written.
    EXPECT_TRUE(write(keys.master, program.finishing_keys, std::strlen(program.finishing_keys)) > 0);
    const Outcome outcome = finish_program(running);
    EXPECT_TRUE(outcome.finished && outcome.exit_status == 0) << program.name << ": " << describe(outcome);

    termios keys_after{};
    termios screen_after{};
    tcgetattr(keys.slave, &keys_after);
    tcgetattr(screen.slave, &screen_after);
    EXPECT_TRUE(same_settings(keys_before, keys_after)) << program.name << ": the keyboard's terminal";
    EXPECT_TRUE(same_settings(screen_before, screen_after)) << program.name << ": the screen's terminal";
    for (int fd : {keys.master, keys.slave, screen.master, screen.slave}) close(fd);
}
