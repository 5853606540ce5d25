// process.hpp: the one way the tests start another program, with its standard streams arranged as the
// test needs, and everything it did collected for the checks afterwards.
//
// Standard input and output can each be a pipe, /dev/null, /dev/full, closed, a pipe whose reader has
// gone, a descriptor the test holds, or a terminal: a fresh pseudo-terminal of width x height that the
// program gets as its controlling terminal, whose settings are read just before the start and just
// after the end, and whose raw output bytes are collected. Standard error is a pipe, /dev/null or a
// descriptor. A program named without a slash is looked for on PATH; one that cannot be run at all
// makes start_program throw std::system_error with the error of the exec (ENOENT: there is none).
// Waiting is always for a condition, against a deadline; a program still running at the deadline is
// killed and reported as not finished.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

// given: the descriptor in Launch::given_input, given_output or given_error.
enum class Stream { pipe, null, full, closed, broken_pipe, terminal, given };

struct Launch {
    std::string program;                   // path of the executable, or a name looked for on PATH
    std::vector<std::string> arguments;    // after the program's name
    std::vector<std::string> environment;  // "NAME=VALUE" added to the test's own environment
    Stream input = Stream::pipe;
    std::string input_bytes;       // written into an input pipe, which is then closed
    Stream output = Stream::pipe;  // a pipe or the terminal: collected
    Stream error = Stream::pipe;   // a pipe (collected), null or given
    int given_input = -1;          // the descriptors for Stream::given, which the test keeps open
    int given_output = -1;
    int given_error = -1;
    long address_space_limit = 0;  // bytes; 0 for none
    long stack_limit = 0;          // bytes; 0 for the default
    bool hangup_blocked = false;   // SIGHUP blocked, as some launchers leave it
    int width = 80;                // of the terminal
    int height = 25;
};

struct Outcome {
    bool finished = false;   // ended by itself before the deadline
    int exit_status = -1;    // when it exited
    int signal = 0;          // when a signal ended it
    std::string output;      // standard output (pipe) or everything the terminal received
    std::string error;       // standard error
    double cpu_seconds = 0;  // user and system time
    double seconds = 0;      // from start to end
    bool has_terminal = false;
    termios before{};  // the terminal's settings at start and at the end
    termios after{};
    int input_left = 0;  // bytes still unread in the terminal's input queue at the end
};

// A program started and not yet waited for.
struct Running {
    pid_t pid = -1;
    int terminal = -1;        // master side of the pseudo-terminal, or -1
    int terminal_slave = -1;  // kept open so that the terminal outlives the program
    int output_pipe = -1;
    int error_pipe = -1;
    std::string output;
    std::string error;
    std::chrono::steady_clock::time_point started;
    Outcome outcome;
};

Running start_program(const Launch& launch);

// Types `bytes` on the terminal's keyboard.
void type_keys(Running& running, std::string_view bytes);

// Collects output until `text` has appeared in it (after `from`); true if it did in time.
bool wait_for_output(Running& running, std::string_view text, std::chrono::milliseconds deadline, std::size_t from = 0);

// Closes the master side: the terminal goes away.
void hang_up(Running& running);

// Waits for the end (killing the program at the deadline) and collects the rest of its output.
Outcome finish_program(Running& running, std::chrono::milliseconds deadline = std::chrono::seconds(10));

Outcome run_program(const Launch& launch, std::chrono::milliseconds deadline = std::chrono::seconds(10));

// True when the settings are the same in everything `stty -g` shows.
bool same_settings(const termios& a, const termios& b);

std::string describe(const Outcome& outcome);  // for failure messages
