// Keys as real terminals send them, typed on a real terminal into the console's read_key: every common
// encoding of a key gives its code, sequences split across reads are put together within the Escape
// wait, a lone Escape comes within the wait plus 50 ms, and unknown sequences vanish whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "fault_run.hpp"

namespace {

using namespace std::chrono_literals;
using Codes = std::vector<int>;

constexpr int escape_wait_ms = 40;

// fault_probe writing the code of every key typed, one to a line.
struct KeyProbe {
    Running running;
    std::size_t read_up_to = 0;  // output already taken apart
};

KeyProbe start_key_probe() {
    Launch launch;
    launch.program = built_program("fault_probe");
    launch.arguments = {"keys"};
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    KeyProbe probe{start_program(launch)};
    // The screen is cleared and sent when the probe first waits: from then on it is in its own mode.
    EXPECT_TRUE(wait_for_output(probe.running, "\x1b[2J", 10s));
    probe.read_up_to = probe.running.output.size();
    return probe;
}

// The codes written since the last call, up to and including the first `until` code.
Codes codes_until(KeyProbe& probe, int until) {
    const std::string marker = std::to_string(until) + "\r\n";
    Codes codes;
    for (;;) {
        const std::size_t line_end = probe.running.output.find("\r\n", probe.read_up_to);
        if (line_end == std::string::npos) {
            if (!wait_for_output(probe.running, "\r\n", 5s, probe.read_up_to)) return codes;
            continue;
        }
        const int code = std::stoi(probe.running.output.substr(probe.read_up_to, line_end - probe.read_up_to));
        probe.read_up_to = line_end + 2;
        codes.push_back(code);
        if (code == until) return codes;
    }
}

void end_key_probe(KeyProbe& probe) {
    hang_up(probe.running);
    finish_program(probe.running, 5s);
}

}  // namespace

TEST(KeysFromATerminal, EveryCommonEncodingGivesTheSameCode) {
    struct Case {
        const char* key;
        std::vector<std::string> encodings;
        Codes codes;
    };
    const Case cases[] = {
        {"Home", {"\x1b[1~", "\x1b[H", "\x1bOH", "\x1b[7~"}, {0, 71}},
        {"End", {"\x1b[4~", "\x1b[F", "\x1b[8~", "\x1bOF"}, {0, 79}},
        {"F1", {"\x1bOP", "\x1b[11~", "\x1b[[A"}, {0, 59}},
        {"Up", {"\x1b[A", "\x1bOA"}, {0, 72}},
        {"Down", {"\x1b[B", "\x1bOB"}, {0, 80}},
        {"Right", {"\x1b[C", "\x1bOC"}, {0, 77}},
        {"Left", {"\x1b[D", "\x1bOD"}, {0, 75}},
        {"Delete", {"\x1b[3~"}, {0, 83}},
        {"Backspace", {"\x7f", "\b"}, {8}},
        {"Enter", {"\r"}, {13}},
        {"Б", {"Б"}, {0x81}},
    };
    KeyProbe probe = start_key_probe();
    for (const Case& c : cases) {
        for (const std::string& encoding : c.encodings) {
            type_keys(probe.running, encoding + "|");
            Codes expected = c.codes;
            expected.push_back('|');
            EXPECT_EQ(codes_until(probe, '|'), expected) << c.key;
        }
    }
    end_key_probe(probe);
}

TEST(KeysFromATerminal, SplitSequencesLoneEscapesAndUnknownSequences) {
    struct Case {
        const char* name;
        std::vector<std::string> pieces;  // typed one after another
        int gap_ms;                       // between two pieces
        Codes codes;
    };
    // Escape then NUL gives 27, 0, 3: one byte three codes, and each NUL two more.
    Codes escape_then_nuls = {27};
    for (int i = 0; i < 40; ++i) escape_then_nuls.insert(escape_then_nuls.end(), {0, 3});
    const Case cases[] = {
        {"Up split after ESC [", {"\x1b[", "A"}, 10, {0, 72}},
        {"Home one byte at a time", {"\x1b", "[", "1", "~"}, 10, {0, 71}},
        {"F1 split after ESC O", {"\x1bO", "P"}, 10, {0, 59}},
        {"Escape, then letters after the wait", {"\x1b", "ab"}, 4 * escape_wait_ms, {27, 'a', 'b'}},
        {"Escape, then Up after the wait", {"\x1b", "\x1b[A"}, 4 * escape_wait_ms, {27, 0, 72}},
        {"a sequence cut off by the wait", {"\x1b[1;", "ab"}, 4 * escape_wait_ms, {'a', 'b'}},
        {"an Escape held over a read, then NUL bytes", {"\x1b", std::string(40, '\0')}, 10, escape_then_nuls},
        {"an unknown sequence", {"\x1b[99~", "x"}, 0, {'x'}},
        {"a terminal's reply", {"\x1b[?1;2c", "x"}, 0, {'x'}},
    };
    KeyProbe probe = start_key_probe();
    for (const Case& c : cases) {
        for (std::size_t i = 0; i < c.pieces.size(); ++i) {
            if (i > 0) std::this_thread::sleep_for(std::chrono::milliseconds(c.gap_ms));
            type_keys(probe.running, c.pieces[i]);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * escape_wait_ms));
        type_keys(probe.running, "|");
        Codes expected = c.codes;
        expected.push_back('|');
        EXPECT_EQ(codes_until(probe, '|'), expected) << c.name;
    }
    end_key_probe(probe);
}

TEST(KeysFromATerminal, ALoneEscapeComesWithinTheWaitPlus50Milliseconds) {
    KeyProbe probe = start_key_probe();
    std::vector<double> delays;
    for (int i = 0; i < 7; ++i) {
        const auto typed = std::chrono::steady_clock::now();
        type_keys(probe.running, "\x1b");
        ASSERT_TRUE(wait_for_output(probe.running, "27\r\n", 5s, probe.read_up_to));
        delays.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - typed).count());
        EXPECT_EQ(codes_until(probe, 27), Codes{27});
    }
    std::sort(delays.begin(), delays.end());
    // The wait itself is kept (a slower terminal's sequence is not cut), and little is added to it.
    EXPECT_GE(delays.front(), escape_wait_ms - 5);
    EXPECT_LE(delays[delays.size() / 2], escape_wait_ms + 50);
    end_key_probe(probe);
}
