// Keys as real terminals send them, typed on a real terminal into the console's read_key: every row of
// the table of key encodings gives its codes, sequences and characters split across reads or by a pause
// are put together, a lone Escape comes within the wait plus 50 ms, and unknown sequences and replies
// vanish whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"  // escape_wait_ms, the wait that ends a lone Escape
#include "fault_processes.hpp"
#include "process_watch.hpp"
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

// How the pieces of a case are typed apart.
enum class Gap {
    within_wait,  // each piece once the probe has read the one before, within the Escape wait
    after_wait,   // each piece once the probe's wait for the rest of the one before has run out
};

// Types the pieces one after another, each once the probe has read the one before: they reach it in
// reads of their own. Within the Escape wait the next piece must follow at once: a try in which the
// test itself was held up longer than the wait between two pieces proves nothing and is typed again;
// false if no try managed it. After the wait, the next piece comes once the probe waits with no time
// limit, which shows that its wait has run out, as no pause could on a busy machine. Returns once the
// probe has read all and waits so.
bool type_pieces(KeyProbe& probe, const std::vector<std::string>& pieces, Gap gap) {
    for (int attempt = 0; attempt < 20; ++attempt) {
        bool in_time = true;
        auto typed = std::chrono::steady_clock::now();
        long typed_bytes = bytes_read(probe.running.pid);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            if (i > 0) {
                if (gap == Gap::after_wait) {
                    EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(probe.running.pid, typed_bytes); }))
                        << "the probe never waited";
                } else {
                    EXPECT_TRUE(poll_until(10s, [&] { return bytes_read(probe.running.pid) >= typed_bytes; }))
                        << "the probe never read";
                    in_time =
                        in_time && std::chrono::steady_clock::now() - typed < std::chrono::milliseconds(escape_wait_ms);
                }
            }
            type_keys(probe.running, pieces[i]);
            typed = std::chrono::steady_clock::now();
            typed_bytes += static_cast<long>(pieces[i].size());
        }
        EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(probe.running.pid, typed_bytes); }))
            << "the probe never took the last piece";
        if (gap == Gap::after_wait || in_time) return true;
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
        const long typed_bytes = bytes_read(probe.running.pid) + static_cast<long>(row.bytes.size());
        type_keys(probe.running, row.bytes);
        // A lone Escape, or Escape and an introducer, is a key once the wait has run out.
        if (key_encodings::pause_tells(row.bytes, row.bytes.size())) {
            EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(probe.running.pid, typed_bytes); }))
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
        Gap gap;                          // between two pieces
        Codes codes;
    };
    // Escape then NUL gives 27, 0, 3: one byte three codes, and each NUL two more.
    Codes escape_then_nuls = {27};
    for (int i = 0; i < 40; ++i) escape_then_nuls.insert(escape_then_nuls.end(), {0, 3});
    const std::string zhe = "ж";
    const Case cases[] = {
        {"Up split after ESC [", {"\x1b[", "A"}, Gap::within_wait, {0, 72}},
        {"Home one byte at a time", {"\x1b", "[", "1", "~"}, Gap::within_wait, {0, 71}},
        {"F1 split after ESC O", {"\x1bO", "P"}, Gap::within_wait, {0, 59}},
        {"Escape, then letters after the wait", {"\x1b", "ab"}, Gap::after_wait, {27, 'a', 'b'}},
        {"Escape, then Up after the wait", {"\x1b", "\x1b[A"}, Gap::after_wait, {27, 0, 72}},
        {"ESC [ alone is Alt+[ after the wait", {"\x1b[", "A"}, Gap::after_wait, {0, 26, 'A'}},
        {"a sequence paused in the middle", {"\x1b[1;", "5Aab"}, Gap::after_wait, {0, 72, 'a', 'b'}},
        {"a Cyrillic character split by a pause",
         {zhe.substr(0, 1), zhe.substr(1)},
         Gap::after_wait,
         {cp866::byte_of(U'ж')}},
        {"a colour reply split by a pause", {"\x1b]11;rgb:0000/", "0000/0000\x07x"}, Gap::after_wait, {'x'}},
        {"an Escape held over a read, then NUL bytes",
         {"\x1b", std::string(40, '\0')},
         Gap::within_wait,
         escape_then_nuls},
    };
    KeyProbe probe = start_key_probe();
    for (const Case& c : cases) {
        ASSERT_TRUE(type_pieces(probe, c.pieces, c.gap)) << c.name << ": never typed within the wait";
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
