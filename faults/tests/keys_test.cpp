// Keys as real terminals send them, typed on a real terminal into the console's read_key: every row of
// the table of key encodings gives its codes, sequences and characters split across reads or by a pause
// are put together, a lone Escape comes within the wait plus 50 ms, and unknown sequences and replies
// vanish whole.
#include <gtest/gtest.h>
#include <sys/syscall.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/keys.hpp"  // escape_wait_ms, the wait that ends a lone Escape
#include "fault_processes.hpp"
#include "testsupport/key_encodings.hpp"
#include "testsupport/polling.hpp"

namespace {

using namespace std::chrono_literals;
using Codes = std::vector<int>;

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

// The bytes the probe has read so far (it reads nothing but its terminal).
long bytes_read(const KeyProbe& probe) {
    std::istringstream io(read_whole_file("/proc/" + std::to_string(probe.running.pid) + "/io"));
    std::string name;
    long count = 0;
    while (io >> name >> count)
        if (name == "rchar:") return count;
    return -1;
}

// True once the probe has read `count` bytes in all and waits for the next with no time limit: a wait
// for the rest of a sequence it began has run out, or it began none. Its wait is ppoll, whose third
// argument, the limit, is then a null pointer.
bool waits_without_limit(const KeyProbe& probe, long count) {
    if (bytes_read(probe) < count) return false;
    std::istringstream call(read_whole_file("/proc/" + std::to_string(probe.running.pid) + "/syscall"));
    long number = -1;
    std::string descriptors;
    std::string descriptor_count;
    std::string limit;
    call >> number >> descriptors >> descriptor_count >> limit;
    return number == SYS_ppoll && limit == "0x0";
}

// Types the pieces one after another. A gap shorter than the Escape wait must be one on the
// terminal too: a try in which the test itself was held up longer than the wait between two pieces
// proves nothing and is typed again; false if no try managed it. A longer gap begins only once the
// probe has read the piece before it and its wait has run out, which a pause alone cannot promise on
// a busy machine.
bool type_pieces(KeyProbe& probe, const std::vector<std::string>& pieces, int gap_ms) {
    const bool within_wait = gap_ms < escape_wait_ms;
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool in_time = true;
        auto typed = std::chrono::steady_clock::now();
        long typed_bytes = bytes_read(probe);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                if (!within_wait) {
                    EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(probe, typed_bytes); }))
                        << "the probe never waited";
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(gap_ms));
                in_time =
                    in_time && std::chrono::steady_clock::now() - typed < std::chrono::milliseconds(escape_wait_ms);
            }
            type_keys(probe.running, pieces[i]);
            typed = std::chrono::steady_clock::now();
            typed_bytes += static_cast<long>(pieces[i].size());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(4 * escape_wait_ms));
        if (!within_wait || in_time) return true;
        // What the late try gave is taken away before the next.
        type_keys(probe.running, "|");
        codes_until(probe, '|');
    }
    return false;
}

}  // namespace

// Rows holding a byte the terminal acts on itself (Ctrl+C, Ctrl+\, Ctrl+Z), or a sequence that stands
// for one, are left to the unit test.
TEST(KeysFromATerminal, EveryEncodingInTheTableGivesItsCodes) {
    KeyProbe probe = start_key_probe();
    for (const auto& row : key_encodings::table) {
        if (row.bytes.find_first_of("\x03\x1a\x1c") != std::string_view::npos || row.control != 0) continue;
        const long typed_bytes = bytes_read(probe) + static_cast<long>(row.bytes.size());
        type_keys(probe.running, row.bytes);
        // A lone Escape, or Escape and an introducer, is a key once the wait has run out.
        if (key_encodings::pause_tells(row.bytes, row.bytes.size())) {
            EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(probe, typed_bytes); }))
                << row.terminal << ": " << row.key;
        }
        type_keys(probe.running, "|");
        Codes expected = row.codes;
        expected.push_back('|');
        EXPECT_EQ(codes_until(probe, '|'), expected) << row.terminal << ": " << row.key;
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
    const std::string zhe = "ж";
    const Case cases[] = {
        {"Up split after ESC [", {"\x1b[", "A"}, 10, {0, 72}},
        {"Home one byte at a time", {"\x1b", "[", "1", "~"}, 10, {0, 71}},
        {"F1 split after ESC O", {"\x1bO", "P"}, 10, {0, 59}},
        {"Escape, then letters after the wait", {"\x1b", "ab"}, 4 * escape_wait_ms, {27, 'a', 'b'}},
        {"Escape, then Up after the wait", {"\x1b", "\x1b[A"}, 4 * escape_wait_ms, {27, 0, 72}},
        {"ESC [ alone is Alt+[ after the wait", {"\x1b[", "A"}, 4 * escape_wait_ms, {0, 26, 'A'}},
        {"a sequence paused in the middle", {"\x1b[1;", "5Aab"}, 4 * escape_wait_ms, {0, 72, 'a', 'b'}},
        {"a Cyrillic character split by a pause",
         {zhe.substr(0, 1), zhe.substr(1)},
         4 * escape_wait_ms,
         {cp866::byte_of(U'ж')}},
        {"a colour reply split by a pause", {"\x1b]11;rgb:0000/", "0000/0000\x07x"}, 4 * escape_wait_ms, {'x'}},
        {"an Escape held over a read, then NUL bytes", {"\x1b", std::string(40, '\0')}, 10, escape_then_nuls},
    };
    KeyProbe probe = start_key_probe();
    for (const Case& c : cases) {
        ASSERT_TRUE(type_pieces(probe, c.pieces, c.gap_ms)) << c.name << ": never typed within the wait";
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
