#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/testing/key_feeding.hpp"
#include "testsupport/key_encodings.hpp"

namespace {

using Codes = std::vector<int>;

// Decodes `chunks`, letting the short wait run out after each one; the control bytes returned go to
// `controls`.
Codes decode(const std::vector<std::string>& chunks, Codes* controls = nullptr) {
    KeyDecoder decoder;
    KeyQueue queue;
    Codes codes;
    for (const auto& chunk : chunks) {
        feed_bytes(decoder, chunk, queue, controls);
        feed_timeout(decoder, queue);
        drain_codes(queue, codes);
    }
    return codes;
}

std::string shown(const std::vector<std::string>& chunks) {
    std::string text;
    for (const auto& chunk : chunks) text += chunk + "|";
    return text;
}

}  // namespace

// Every row of the shared table, fed whole, and byte by byte with the wait running out between any
// two bytes where a pause cannot tell anything; and no byte gives more codes than the console reads for:
// two of its own, and two more only where it ends a key held before it.
TEST(KeyDecoder, EveryTerminalsEncodingGivesItsCodes) {
    for (const auto& row : key_encodings::table) {
        const std::string label = std::string(row.terminal) + ": " + row.key;
        const Codes controls = row.control == 0 ? Codes{} : Codes{row.control};
        Codes whole_controls;
        EXPECT_EQ(decode({std::string(row.bytes)}, &whole_controls), row.codes) << label << ", whole";
        EXPECT_EQ(whole_controls, controls) << label << ", whole";

        KeyDecoder decoder;
        KeyQueue queue;
        Codes codes;
        Codes returned;
        for (std::size_t i = 0; i < row.bytes.size(); ++i) {
            if (i > 0 && !key_encodings::pause_tells(row.bytes, i)) feed_timeout(decoder, queue);
            const int before = queue.count;
            const bool holding = decoder.state != DecoderState::ground;
            feed_bytes(decoder, row.bytes.substr(i, 1), queue, &returned);
            EXPECT_LE(queue.count - before, holding ? 4 : 2) << label << ", byte " << i;
            drain_codes(queue, codes);
        }
        feed_end(decoder, queue);
        drain_codes(queue, codes);
        EXPECT_EQ(codes, row.codes) << label << ", byte by byte";
        EXPECT_EQ(returned, controls) << label << ", byte by byte";
    }
}

// Only a lone Escape, or Escape and an introducer, is told by the wait; a pause anywhere else loses
// nothing, on a terminal or from a pipe.
TEST(KeyDecoder, APauseTellsOnlyALoneEscape) {
    struct Case {
        std::vector<std::string> chunks;  // the wait runs out after each
        Codes codes;
    };
    // A character's UTF-8 bytes, the first `n` of them and the rest.
    const auto halves = [](const std::string& character, std::size_t n) {
        return std::vector<std::string>{character.substr(0, n), character.substr(n)};
    };
    const Case cases[] = {
        {{"\x1b", "ab"}, {27, 'a', 'b'}},  // letters after the wait are letters
        {{"\x1b", "\x1b[A"}, {27, 0, 72}},
        {{"\x1b", "\x1b"}, {27, 27}},
        {{"\x1b[", "A"}, {0, 26, 'A'}},  // an introducer alone is Alt with its key
        {{"\x1bO", "P"}, {0, 24, 'P'}},
        {{"\x1b]", "x"}, {0, 27, 'x'}},
        {{"\x1b", "[A"}, {27, '[', 'A'}},
        {halves("ж", 1), {cp866::byte_of(U'ж')}},  // a character split by a pause is kept
        {halves("░", 2), {cp866::byte_of(U'░')}},
        {halves("░", 1), {cp866::byte_of(U'░')}},
        {{"\x1b[1;", "5A"}, {0, 72}},  // so is a sequence
        {{"\x1b[1;", "ab"}, {'b'}},    // whose final byte came after the pause
        {{"\x1bO2", "P"}, {0, 59}},
        {{"\x1b[M", " !", "!x"}, {'x'}},  // a mouse report, in three pieces
        {{"\x1b]11;rgb:0000", "/0000/0000\x1b", "\\x"}, {'x'}},
        {halves("\x1bж", 2), {0, 39}},  // Alt+ж
        // xterm's Alt+Shift+Q is told from the start of mlterm's Alt+т only by what follows it
        {{"Ñ", "\xc2\x82"}, {0, 16}},
        {{"\xc3\x91\xc2", "\x82"}, {0, 49}},  // mlterm's Alt+т, split inside its second character
        {{"â\xc2\x84", "\xc2\x96"}, {0, 48}},
    };
    for (const auto& c : cases) EXPECT_EQ(decode(c.chunks), c.codes) << shown(c.chunks);
}

// The end of input gives a held Escape or introducer its key and drops anything else held; the key
// after it reads afresh.
TEST(KeyDecoder, TheEndOfInputEndsWhatIsHeld) {
    struct Case {
        std::string held;
        Codes codes;
    };
    const Case cases[] = {
        {"\x1b", {27}},
        {"\x1b[", {0, 26}},
        {"\x1b_", {0, 130}},
        {"\x1b[1;", {}},
        {"\x1bO2", {}},
        {"\x1b[[", {}},
        {"\xd0", {}},
        {"\x1b\xd0", {}},
        {"\x1b]11;rgb", {}},
        {"\x1b]11;\x1b", {}},
        {"\x1b]2;\xc5", {}},
        {"\x1b[M!", {}},
        {"\x9b"
         "1",
         {}},
        {"\x90", {}},
        {"Ð", {0, 25}},
        {"Ñ\xc2", {0, 16}},
        {"â\xc2\x84", {0, 48}},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        KeyQueue queue;
        Codes codes;
        for (char byte : c.held) feed_byte(decoder, static_cast<unsigned char>(byte), queue);
        feed_timeout(decoder, queue);  // what the wait leaves held, the end drops
        feed_end(decoder, queue);
        drain_codes(queue, codes);
        EXPECT_EQ(codes, c.codes) << shown({c.held});
        EXPECT_EQ(decoder.state, DecoderState::ground) << shown({c.held});
        for (char byte : std::string("\x1b[Aq")) feed_byte(decoder, static_cast<unsigned char>(byte), queue);
        codes.clear();
        drain_codes(queue, codes);
        EXPECT_EQ(codes, (Codes{0, 72, 'q'})) << shown({c.held}) << ": the next keys";
    }
}

TEST(KeyDecoder, WaitsOnlyWhileALoneEscapeOrIntroducerOrTheStartOfMltermsAltIsHeld) {
    struct Case {
        std::string bytes;
        bool waiting;
    };
    const Case cases[] = {
        {"", false},
        {"\x1b", true},
        {"\x1b\x1b", true},
        {"\x1b[", true},
        {"\x1bO", true},
        {"\x1b]", true},
        {"\x1bP", true},
        {"\x1b_", true},
        {"\x1b[A", false},
        {"\x1b[1", false},
        {"\x1b[[", false},
        {"\x1b[M", false},
        {"\x1bn", false},
        {"\x1b\xd0", false},
        {"\xd0", false},
        {"\x9b", false},
        {"\x1b]11;", false},
        {"\x1b]11;\x1b", false},
        {"\x1b]11;\x1b]", true},
        {"\x1b[\x1b", true},
        {"Ð", true},
        {"Ñ", true},
        {"â", true},
        {"î", false},
        {"Ñ\xc2", false},
        {"â\u0084", true},
        {"\x1bÑ", false},
        {"\xc3\x91\xc2\x82", false},
    };
    for (const auto& c : cases) {
        KeyDecoder decoder;
        KeyQueue queue;
        for (char byte : c.bytes) feed_byte(decoder, static_cast<unsigned char>(byte), queue);
        EXPECT_EQ(decoder_waiting(decoder), c.waiting) << shown({c.bytes});
    }
}
