#include "console/keys.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Decodes `chunks`, letting the short wait run out after each one.
std::vector<int> decode(const std::vector<std::string>& chunks) {
    KeyDecoder decoder;
    KeyQueue queue;
    std::vector<int> codes;
    for (const auto& chunk : chunks) {
        for (char byte : chunk) feed_byte(decoder, static_cast<unsigned char>(byte), queue);
        feed_timeout(decoder, queue);
        while (!queue_empty(queue)) codes.push_back(pop_code(queue));
    }
    return codes;
}

}  // namespace

TEST(KeyDecoder, GivesCharacterCodesAndScanCodes) {
    struct Case {
        std::vector<std::string> input;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{"a1"}, {'a', '1'}},
        {{"\r"}, {13}},
        {{"\x7f"}, {8}},
        {{"\b"}, {8}},
        {{"\t"}, {9}},
        {{"ж"}, {0xA6}},  // typed UTF-8 becomes its code page 866 byte
        {{"Ё№"}, {0xF0, 0xFC}},
        {{"€x"}, {'x'}},     // a character the code page lacks gives nothing
        {{"\xd0x"}, {'x'}},  // a broken character is dropped, the next byte kept
        {{"\xc0\xaf"}, {}},  // overlong form
        {{"\x1b[A", "\x1b[B", "\x1b[C", "\x1b[D"}, {0, 72, 0, 80, 0, 77, 0, 75}},
        {{"\x1bOA", "\x1bOD"}, {0, 72, 0, 75}},  // application cursor keys
        {{"\x1b[1;5A"}, {0, 72}},                // with a modifier
        {{"\x1b[1~", "\x1b[H", "\x1bOH", "\x1b[7~"}, {0, 71, 0, 71, 0, 71, 0, 71}},
        {{"\x1b[4~", "\x1b[F", "\x1b[8~", "\x1bOF"}, {0, 79, 0, 79, 0, 79, 0, 79}},
        {{"\x1b[5~", "\x1b[6~", "\x1b[2~", "\x1b[3~"}, {0, 73, 0, 81, 0, 82, 0, 83}},
        {{"\x1bOP", "\x1b[11~", "\x1b[[A"}, {0, 59, 0, 59, 0, 59}},
        {{"\x1bOS", "\x1b[15~", "\x1b[17~", "\x1b[21~"}, {0, 62, 0, 63, 0, 64, 0, 68}},
        {{"\x1b[23~", "\x1b[24~"}, {0, 133, 0, 134}},
        {{"\x1b[Z"}, {0, 15}},
        {{"\x1bn", "\x1bm", "\x1b,"}, {0, 49, 0, 50, 0, 51}},  // Alt+N, Alt+M, Alt+comma
        {{"\x1bq", "\x1bQ",
          "\x1b"
          "1",
          "\x1b"
          "0"},
         {0, 16, 0, 16, 0, 120, 0, 129}},
        {{"\x1b"}, {27}},                  // a lone Escape, once the wait ran out
        {{"\x1b", "ab"}, {27, 'a', 'b'}},  // letters after the wait are letters
        {{"\x1b\x1b"}, {27, 27}},
        {{"\x1b[99~x"}, {'x'}},    // not understood: swallowed whole
        {{"\x1b[?1;2cx"}, {'x'}},  // a terminal's reply, swallowed
        {{"\x1b["}, {}},           // cut off
        {{"\x1b[", "A"}, {'A'}},   // cut off by the wait: the rest is ordinary
        {{"\x1b[1\r"}, {13}},      // a control byte ends a broken sequence and counts
        {{"\x1b\r"}, {27, 13}},
        {{std::string("a\0b\0", 4)}, {'a', 0, 3, 'b', 0, 3}},  // Ctrl+@: a key of its own, none lost
    };
    for (const auto& c : cases) {
        std::string shown;
        for (const auto& chunk : c.input) shown += chunk + "|";
        EXPECT_EQ(decode(c.input), c.codes) << shown;
    }
}

TEST(KeyDecoder, WaitsOnlyWhileASequenceIsOpen) {
    KeyDecoder decoder;
    KeyQueue queue;
    EXPECT_FALSE(decoder_waiting(decoder));
    feed_byte(decoder, 27, queue);
    EXPECT_TRUE(decoder_waiting(decoder));
    feed_byte(decoder, '[', queue);
    EXPECT_TRUE(decoder_waiting(decoder));
    feed_byte(decoder, 'A', queue);
    EXPECT_FALSE(decoder_waiting(decoder));
}

namespace {

struct Edited {
    std::string text;
    std::string echo;
    bool done;
};

Edited edit(const std::vector<int>& codes) {
    LineEditor editor;
    Echo echo;
    Edited result{"", "", false};
    for (int code : codes) {
        edit_line(editor, static_cast<unsigned char>(code), echo);
        result.echo.append(reinterpret_cast<const char*>(echo.bytes), static_cast<std::size_t>(echo.count));
    }
    result.text.assign(reinterpret_cast<const char*>(editor.text), static_cast<std::size_t>(editor.length));
    result.done = editor.done;
    return result;
}

}  // namespace

TEST(LineEditor, EditsTheTypedLine) {
    struct Case {
        std::vector<int> codes;
        std::string text, echo;
        bool done;
    };
    const Case cases[] = {
        {{'a', 'b', 13}, "ab", "ab\r\n", true},
        {{'a', 'b', 8}, "a", "ab\b \b", false},
        {{8, 'x'}, "x", "x", false},  // backspace on an empty line does nothing
        {{'a', 'b', 27, 'c'}, "c", "ab\b \b\b \bc", false},
        {{'a', 1, 9, 127, 'b'}, "ab", "ab", false},  // other control keys add nothing
        {{0, 72, 0, 75, 'z'}, "z", "z", false},      // cursor keys add nothing, not even their scan code
        {{0xA6, 0xFF}, "\xA6\xFF", "\xA6\xFF", false},
        {{13, 'a'}, "", "\r\n", true},  // nothing after Enter
    };
    for (const auto& c : cases) {
        const Edited edited = edit(c.codes);
        EXPECT_EQ(edited.text, c.text);
        EXPECT_EQ(edited.echo, c.echo);
        EXPECT_EQ(edited.done, c.done);
    }
}

TEST(LineEditor, KeepsAtMost126Characters) {
    std::vector<int> codes(200, 'x');
    codes.push_back(8);
    codes.push_back('y');
    const Edited edited = edit(codes);
    EXPECT_EQ(edited.text, std::string(125, 'x') + "y");
    EXPECT_EQ(edited.echo, std::string(126, 'x') + "\b \by");
}
