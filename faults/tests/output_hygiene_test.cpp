// What reaches the terminal: every byte value written through the console comes out as the UTF-8 of
// its code page 866 glyph, never as a raw control; the programs send no escape sequence but the
// console's own three, and leave nothing behind them (no mode, nothing unread).
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>
#include <vector>

#include "checks.hpp"
#include "fault_processes.hpp"
#include "testsupport/missing_tool.hpp"

namespace {

// The reference of the glyphs is the C library's conversion from code page 866, in glibc its gconv
// module IBM866, which a system may leave out (a minimal image, another C library).
constexpr const char* cp866_lacking =
    "the C library's conversion from CP866 (glibc's gconv module IBM866): "
    "iconv_open(\"UTF-8\", \"CP866\") fails";

bool converts_cp866() {
    iconv_t conversion = iconv_open("UTF-8", "CP866");
    const iconv_t failed = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr): iconv's failure
    if (conversion == failed) return false;
    iconv_close(conversion);
    return true;
}

// The glyph of a code page 866 byte by the C library's own conversion tables, with the pictographs of
// the control range written out by hand (the conversion gives the controls themselves there).
std::string reference_glyph(unsigned char byte) {
    static const std::vector<std::string> pictographs = {
        " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
        "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    };
    if (byte < 0x20) return pictographs[byte];
    if (byte == 0x7f) return "⌂";
    iconv_t conversion = iconv_open("UTF-8", "CP866");
    if (conversion == reinterpret_cast<iconv_t>(-1)) return "?";  // NOLINT(performance-no-int-to-ptr): iconv's failure
    char in[1] = {static_cast<char>(byte)};
    char out[8] = {};
    char* in_at = in;
    char* out_at = out;
    std::size_t in_left = 1;
    std::size_t out_left = sizeof out;
    iconv(conversion, &in_at, &in_left, &out_at, &out_left);
    iconv_close(conversion);
    return std::string(out, static_cast<std::size_t>(out_at - out));
}

Outcome run_probe_bytes(Stream output) {
    Launch launch;
    launch.program = built_program("fault_probe");
    launch.arguments = {"bytes"};
    launch.output = output;
    return run_program(launch);
}

class OutputHygieneOfEachProgram : public testing::TestWithParam<ProgramCase> {};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Programs, OutputHygieneOfEachProgram, testing::ValuesIn(suite_programs), NamedByProgram{});

TEST(OutputHygiene, All256BytesComeOutAsTheirGlyphsOnATerminal) {
    if (!converts_cp866()) return missing_tool(cp866_lacking);
    std::string expected = "\x1b[H\x1b[2J";
    for (int byte = 0; byte < 256; ++byte) {
        // The four output controls act; every other byte is shown.
        switch (byte) {
        case 7: expected += "\a"; break;
        case 8: expected += "\b"; break;
        case 10: expected += "\n"; break;
        case 13: expected += "\r"; break;
        default: expected += reference_glyph(static_cast<unsigned char>(byte));
        }
        if (byte % 16 == 15) expected += "\r\n";
    }
    const Outcome outcome = run_probe_bytes(Stream::terminal);
    expect_normal_end(outcome, "fault_probe bytes");
    EXPECT_EQ(outcome.output, expected);
    EXPECT_EQ(terminal_output_fault(outcome.output), "");
}

TEST(OutputHygiene, All256BytesComeOutAsValidUtf8InPlainOutput) {
    const Outcome outcome = run_probe_bytes(Stream::pipe);
    expect_normal_end(outcome, "fault_probe bytes");
    EXPECT_EQ(terminal_output_fault(outcome.output), "");
    for (const char character : outcome.output) {
        const auto byte = static_cast<unsigned char>(character);
        EXPECT_TRUE(byte >= 0x20 || byte == '\n') << "control byte " << int(byte);
    }
    // Every shown byte's glyph is there (the controls moved the cursor over some of the first line).
    if (!converts_cp866()) return missing_tool(cp866_lacking);
    for (int byte = 0x20; byte < 256; ++byte) {
        if (byte == 0x20) continue;
        EXPECT_NE(outcome.output.find(reference_glyph(static_cast<unsigned char>(byte))), std::string::npos) << byte;
    }
}

TEST_P(OutputHygieneOfEachProgram, ProgramsSendOnlyTheConsolesSequencesAndLeaveNothingBehind) {
    const ProgramCase& program = GetParam();
    for (const Stream input : {Stream::pipe, Stream::terminal}) {
        Launch launch;
        launch.program = built_program(program.name);
        launch.input = input;
        launch.input_bytes = std::string("12x") + program.finishing_keys;
        launch.output = Stream::terminal;
        Running running = start_program(launch);
        if (input == Stream::terminal) {
            EXPECT_TRUE(wait_for_output(running, "\x1b[2J", std::chrono::seconds(10))) << program.name;
            type_keys(running, launch.input_bytes);
        }
        const Outcome outcome = finish_program(running);
        const std::string label = std::string(program.name) + (input == Stream::terminal ? " typed" : " piped");
        expect_normal_end(outcome, label);
        EXPECT_EQ(terminal_output_fault(outcome.output), "") << label;
        EXPECT_EQ(outcome.input_left, 0) << label << ": nothing of the program's left to read";
    }
}
