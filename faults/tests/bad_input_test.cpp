// Hostile keyboard input on a real terminal: random bytes, broken UTF-8, cut-off sequences, NUL bytes,
// a paste far longer than a line. The line input echoes printable glyphs only, keeps at most 126
// characters, and Enter still ends it.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "process_watch.hpp"
#include "testsupport/polling.hpp"
#include "testsupport/utf8.hpp"

namespace {

using namespace std::chrono_literals;

// One piece of typing; after a pause piece the program's wait for the rest of a key sequence (the
// Escape wait) runs out before the next one.
struct Piece {
    std::string bytes;
    bool pause_after = false;
};

// What is left on a line after the echo, taken as a terminal would without wrapping: glyphs at the
// cursor, backspace one to the left. Line ends the console adds at the right margin are dropped first.
std::string visible_line(const std::string& echo) {
    std::vector<std::string> cells;
    std::size_t cursor = 0;
    for (std::size_t i = 0; i < echo.size();) {
        const unsigned char byte = static_cast<unsigned char>(echo[i]);
        if (echo.compare(i, 2, "\r\n") == 0) {
            i += 2;
            continue;
        }
        if (byte == '\b') {
            if (cursor > 0) --cursor;
            ++i;
            continue;
        }
        const std::size_t length = next_utf8(echo, i).length;
        if (cursor == cells.size()) cells.emplace_back();
        cells[cursor++] = echo.substr(i, length);
        i += length;
    }
    while (!cells.empty() && cells.back() == " ") cells.pop_back();
    std::string text;
    for (const auto& cell : cells) text += cell;
    return text;
}

// The line programs' screens as they wait for Enter on a terminal, from a run with Enter piped in.
std::string waiting_screen(const ProgramCase& program) {
    Launch launch;
    launch.program = built_program(program.name);
    launch.input_bytes.push_back(13);
    launch.output = Stream::terminal;
    const Outcome clean = run_program(launch);
    std::string screen = clean.output;
    EXPECT_TRUE(screen.ends_with("\r\n")) << program.name;
    if (screen.ends_with("\r\n")) screen.resize(screen.size() - 2);
    return screen;
}

struct Typed {
    Outcome outcome;
    std::string echo;  // what the program wrote after its screen
};

Typed type_into(const ProgramCase& program, const std::string& screen, const std::vector<Piece>& pieces) {
    Launch launch;
    launch.program = built_program(program.name);
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    Running running = start_program(launch);
    EXPECT_TRUE(wait_for_output(running, screen, 10s)) << program.name;
    long typed_bytes = bytes_read(running.pid);
    for (const Piece& piece : pieces) {
        type_keys(running, piece.bytes);
        typed_bytes += static_cast<long>(piece.bytes.size());
        // The pause is over once the program has read the piece and waits with no time limit.
        if (piece.pause_after) {
            EXPECT_TRUE(poll_until(10s, [&] { return waits_without_limit(running.pid, typed_bytes); }))
                << program.name << ": never waited after " << piece.bytes.size() << " bytes";
        }
    }
    Typed typed{finish_program(running), ""};
    typed.echo = typed.outcome.output.substr(std::min(screen.size(), typed.outcome.output.size()));
    return typed;
}

// True when the echo holds no control byte but backspace, line ends and the escape that starts a move of
// the cursor (taking a character back from the line above, once the typed line has wrapped; which
// sequences may follow it terminal_output_fault checks).
bool only_glyphs_and_editing(const std::string& echo) {
    for (const char character : echo) {
        const auto byte = static_cast<unsigned char>(character);
        if ((byte < 0x20 && byte != '\b' && byte != '\r' && byte != '\n' && byte != 0x1b) || byte == 0x7f) return false;
    }
    return true;
}

// Bytes the terminal itself acts on (Ctrl+C, Ctrl+Z, Ctrl+\) and line ends, which would end the test
// early, are left out of random typing.
std::string random_bytes(std::mt19937& random, std::size_t count, const std::string& left_out) {
    std::string bytes;
    std::uniform_int_distribution<int> byte(0, 255);
    while (bytes.size() < count) {
        const char c = static_cast<char>(byte(random));
        if (left_out.find(c) == std::string::npos) bytes += c;
    }
    return bytes;
}

// The same random bytes for a program on every run, other bytes for another program.
std::mt19937 random_for(std::string_view program) {
    std::seed_seq seed(program.begin(), program.end());
    return std::mt19937(seed);
}

class BadKeyboardInputOfEachLineProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, BadKeyboardInputOfEachLineProgram, testing::ValuesIn(line_programs()),
                         NamedByProgram{});

TEST_P(BadKeyboardInputOfEachLineProgram, TheLineKeepsOnlyPrintableCharactersAndEnterEndsIt) {
    const ProgramCase& program = GetParam();
    std::string paste;
    const std::vector<std::string> letters = {"a", "b", "c", "Ж", "з", "1", " ", "ё", "░", "~"};
    for (int i = 0; i < 10000; ++i) paste += letters[static_cast<std::size_t>(i) % letters.size()];
    std::string first_126;
    for (int i = 0; i < 126; ++i) first_126 += letters[static_cast<std::size_t>(i) % letters.size()];
    struct Case {
        const char* name;
        std::vector<Piece> pieces;
        std::string line;  // what the line shows before Enter
    };
    const std::vector<Case> cases = {
        {"broken UTF-8", {{"\xd0\xd0ж\xe2\x82x\xf0\x9f\x98ok\xbf\xc0\xaf!"}}, "жxok!"},
        // A control sequence is held over a pause until its final byte, which the next key gives.
        {"cut-off sequences", {{"\x1b[1;", true}, {"a\x1bO", true}, {"b\x1b[99~c"}}, "bc"},
        {"NUL bytes", {{std::string("a\0b\0\0c", 6)}}, "abc"},
        {"control keys", {{"\x01\x02\x05\x06\tx\x7f\x7fy\x0b\x0c\x0e"}}, "y"},
        {"Escape clears the line", {{"abc\x1b", true}, {"d"}}, "d"},
        {"a 10,000-character paste", {{paste}}, first_126},
    };
    const std::string screen = waiting_screen(program);
    for (const Case& c : cases) {
        std::vector<Piece> pieces = c.pieces;
        pieces.push_back({"\r"});
        const Typed typed = type_into(program, screen, pieces);
        const std::string label = std::string(program.name) + ", " + c.name;
        expect_normal_end(typed.outcome, label);
        EXPECT_EQ(terminal_output_fault(typed.echo), "") << label;
        EXPECT_TRUE(only_glyphs_and_editing(typed.echo)) << label;
        EXPECT_TRUE(typed.echo.ends_with("\r\n")) << label << ": Enter ends the line";
        EXPECT_EQ(visible_line(typed.echo), c.line) << label;
        EXPECT_EQ(typed.outcome.input_left, 0) << label;
    }
}

TEST_P(BadKeyboardInputOfEachLineProgram, RandomBytesNeverEchoAControlOrAnEscapeSequence) {
    const ProgramCase& program = GetParam();
    std::mt19937 random = random_for(program.name);
    const std::string screen = waiting_screen(program);
    for (int round = 0; round < 3; ++round) {
        const std::string bytes = random_bytes(random, 3000, std::string("\x03\x1a\x1c\r\n", 5));
        const Typed typed = type_into(program, screen, {{bytes}, {"\r"}});
        const std::string label = std::string(program.name) + " round " + std::to_string(round);
        expect_normal_end(typed.outcome, label);
        EXPECT_EQ(terminal_output_fault(typed.echo), "") << label;
        // How much of it the line keeps is not seen here: the paste case above counts what is kept.
        EXPECT_TRUE(only_glyphs_and_editing(typed.echo)) << label;
    }
}

TEST(BadKeyboardInput, RandomBytesAreHashprobesMenuKeysAndNeverEchoAControlOrAnEscapeSequence) {
    // hashprobe takes every byte as a menu key; its finishing key ends it.
    std::mt19937 random = random_for("hashprobe");
    Launch launch;
    launch.program = built_program("hashprobe");
    launch.input = Stream::terminal;
    launch.output = Stream::terminal;
    Running running = start_program(launch);
    ASSERT_TRUE(wait_for_output(running, "\x1b[2J", 10s));
    const std::string finishing = suite_program("hashprobe").finishing_keys;
    type_keys(running, random_bytes(random, 3000, std::string("\x03\x1a\x1c", 3) + finishing));
    // Random bytes may open a report (a control string) that never ends: it swallows printable keys
    // until a control key, which every report lacks, gives way; Enter is one, and only the bare menu.
    type_keys(running, "\r" + finishing);
    const Outcome outcome = finish_program(running);
    expect_normal_end(outcome, "hashprobe");
    EXPECT_EQ(terminal_output_fault(outcome.output), "");
}
