/*
 * Runs lists of key codes through a fresh line editor and checks the text it keeps, the echo it
 * asks for and whether the line is done. Each code yields one change, which is replayed as
 * terminal bytes, so a character kept but not shown, or shown but not kept, fails a case.
 */
#include "console/line_editor.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Edited {
    std::string text;
    std::string echo;  // the changes as a terminal's bytes: a character, "\b \b" a character taken back, "\r\n"
    bool done;
};

void add_echo(std::string& echo, const LineChange& change) {
    switch (change.kind) {
    case LineChangeKind::nothing: break;
    case LineChangeKind::shown: echo += static_cast<char>(change.character); break;
    case LineChangeKind::erased:
        // One change can take back several characters: Escape after "ab" reports 2, so the
        // sequence is added twice.
        for (int i = 0; i < change.erased; ++i) echo += "\b \b";
        break;
    case LineChangeKind::finished: echo += "\r\n"; break;
    }
}

Edited edit(const std::vector<int>& codes) {
    LineEditor editor;
    Edited result{"", "", false};
    // Codes are still fed once the line is done, which lets a case check that they change nothing.
    for (int code : codes) add_echo(result.echo, edit_line(editor, static_cast<unsigned char>(code)));
    // Taken by length, so no terminator is needed after the text.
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
    // Of the 200 characters 74 are dropped without echo; the backspace then leaves 125, making
    // room for the 'y'.
    std::vector<int> codes(200, 'x');
    codes.push_back(8);
    codes.push_back('y');
    const Edited edited = edit(codes);
    EXPECT_EQ(edited.text, std::string(125, 'x') + "y");
    EXPECT_EQ(edited.echo, std::string(126, 'x') + "\b \by");
}
