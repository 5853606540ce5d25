// key_encodings.hpp: the bytes terminals send for keys and replies, and the key codes each must give.
//
// One table for every test of the key decoder: the unit test feeds each row whole and split byte by
// byte, the fuzzer joins rows at random, and the fault test types rows on a real terminal. Each row
// names the terminal whose documentation it comes from ("ECMA-48" for a shape any terminal may send)
// and the key pressed, or what the bytes are. A row is one key, or one reply with the keys after it:
// the decoder ends it in its ground state, or holding an Escape (or Escape and introducer) that the
// wait, or the end of input, turns into its key.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/cp866.hpp"

namespace key_encodings {

using namespace std::string_view_literals;

struct KeyEncoding {
    const char* terminal;
    const char* key;
    std::string_view bytes;
    std::vector<int> codes;
};

// A pause after bytes[0..at) can change what they give only right after an Escape, or an Escape and
// an introducer: there the wait tells a lone Escape from the start of a sequence.
inline bool pause_tells(std::string_view bytes, std::size_t at) {
    const auto is_introducer = [](char byte) {
        return std::string_view("[O]PX^_").find(byte) != std::string_view::npos;
    };
    if (at >= 1 && bytes[at - 1] == '\x1b') return true;
    return at >= 2 && bytes[at - 2] == '\x1b' && is_introducer(bytes[at - 1]);
}

// clang-format off
inline const std::vector<KeyEncoding> table = {
    // Characters, as xterm sends them in a UTF-8 locale.
    {"xterm", "a", "a"sv, {'a'}},
    {"xterm", "a, 1 in one read", "a1"sv, {'a', '1'}},
    {"xterm", "Shift+Z", "Z"sv, {'Z'}},
    {"xterm", "7", "7"sv, {'7'}},
    {"xterm", "Space", " "sv, {' '}},
    {"xterm", "[", "["sv, {'['}},
    {"xterm", "O", "O"sv, {'O'}},
    {"xterm", "~", "~"sv, {'~'}},
    {"xterm", "Enter", "\r"sv, {13}},
    {"xterm", "Ctrl+J", "\n"sv, {10}},
    {"xterm", "Tab", "\t"sv, {9}},
    {"xterm", "Ctrl+A", "\x01"sv, {1}},
    {"xterm", "Ctrl+X", "\x18"sv, {24}},
    {"xterm", "Backspace", "\x7f"sv, {8}},
    {"xterm", "Ctrl+H", "\b"sv, {8}},
    {"xterm", "Ctrl+Space", "\0"sv, {0, 3}},
    {"xterm", "Ctrl+Space between letters", "a\0b\0"sv, {'a', 0, 3, 'b', 0, 3}},
    {"xterm", "ж", "ж"sv, {cp866::byte_of(U'ж')}},
    {"xterm", "Б", "Б"sv, {cp866::byte_of(U'Б')}},
    {"xterm", "Ё", "Ё"sv, {cp866::byte_of(U'Ё')}},
    {"xterm", "№", "№"sv, {cp866::byte_of(U'№')}},
    {"xterm", "a box-drawing glyph, pasted", "░"sv, {cp866::byte_of(U'░')}},
    {"xterm", "€, which code page 866 lacks, then x", "€x"sv, {'x'}},
    {"xterm", "a pictograph: a glyph, not a key", "☺"sv, {}},
    {"xterm", "an emoji", "\xf0\x9f\x98\x80"sv, {}},
    {"ECMA-48", "an overlong form of '/'", "\xc0\xaf"sv, {}},
    {"ECMA-48", "a character broken off, then x", "\xd0x"sv, {'x'}},
    {"xterm", "Escape", "\x1b"sv, {27}},

    // Cursor and editing keys.
    {"xterm", "Up", "\x1b[A"sv, {0, 72}},
    {"xterm", "Down", "\x1b[B"sv, {0, 80}},
    {"xterm", "Right", "\x1b[C"sv, {0, 77}},
    {"xterm", "Left", "\x1b[D"sv, {0, 75}},
    {"xterm", "Up, application cursor keys", "\x1bOA"sv, {0, 72}},
    {"xterm", "Down, application cursor keys", "\x1bOB"sv, {0, 80}},
    {"xterm", "Right, application cursor keys", "\x1bOC"sv, {0, 77}},
    {"xterm", "Left, application cursor keys", "\x1bOD"sv, {0, 75}},
    {"xterm", "Ctrl+Up", "\x1b[1;5A"sv, {0, 72}},
    {"xterm", "Shift+Left", "\x1b[1;2D"sv, {0, 75}},
    {"xterm", "Home", "\x1b[H"sv, {0, 71}},
    {"xterm", "End", "\x1b[F"sv, {0, 79}},
    {"xterm", "Home, application cursor keys", "\x1bOH"sv, {0, 71}},
    {"xterm", "End, application cursor keys", "\x1bOF"sv, {0, 79}},
    {"xterm", "Insert", "\x1b[2~"sv, {0, 82}},
    {"xterm", "Delete", "\x1b[3~"sv, {0, 83}},
    {"xterm", "Ctrl+Delete", "\x1b[3;5~"sv, {0, 83}},
    {"xterm", "Page Up", "\x1b[5~"sv, {0, 73}},
    {"xterm", "Page Down", "\x1b[6~"sv, {0, 81}},
    {"xterm", "Shift+Tab", "\x1b[Z"sv, {0, 15}},

    // Function keys.
    {"xterm", "F1", "\x1bOP"sv, {0, 59}},
    {"xterm", "F2", "\x1bOQ"sv, {0, 60}},
    {"xterm", "F3", "\x1bOR"sv, {0, 61}},
    {"xterm", "F4", "\x1bOS"sv, {0, 62}},
    {"xterm", "Shift+F1", "\x1b[1;2P"sv, {0, 59}},
    {"xterm", "Shift+F1, old xterm", "\x1bO2P"sv, {0, 59}},
    {"xterm", "Ctrl+Up, old xterm", "\x1bO5A"sv, {0, 72}},
    {"xterm", "F5", "\x1b[15~"sv, {0, 63}},
    {"xterm", "Shift+F5", "\x1b[15;2~"sv, {0, 63}},
    {"xterm", "F6", "\x1b[17~"sv, {0, 64}},
    {"xterm", "F10", "\x1b[21~"sv, {0, 68}},
    {"xterm", "F11", "\x1b[23~"sv, {0, 133}},
    {"xterm", "F12", "\x1b[24~"sv, {0, 134}},

    // The application keypad.
    {"xterm", "keypad Enter", "\x1bOM"sv, {13}},
    {"xterm", "keypad =", "\x1bOX"sv, {'='}},
    {"xterm", "keypad Space", "\x1bO "sv, {' '}},
    {"xterm", "keypad Tab", "\x1bOI"sv, {9}},
    {"xterm", "keypad 5, no key to us", "\x1bOE"sv, {}},
    {"rxvt-unicode", "keypad *", "\x1bOj"sv, {'*'}},
    {"rxvt-unicode", "keypad +", "\x1bOk"sv, {'+'}},
    {"rxvt-unicode", "keypad ,", "\x1bOl"sv, {','}},
    {"rxvt-unicode", "keypad -", "\x1bOm"sv, {'-'}},
    {"rxvt-unicode", "keypad .", "\x1bOn"sv, {'.'}},
    {"rxvt-unicode", "keypad /", "\x1bOo"sv, {'/'}},
    {"rxvt-unicode", "keypad 0", "\x1bOp"sv, {'0'}},
    {"rxvt-unicode", "keypad 5", "\x1bOu"sv, {'5'}},
    {"rxvt-unicode", "keypad 9", "\x1bOy"sv, {'9'}},
    {"rxvt-unicode", "keypad Enter", "\x1bOM"sv, {13}},

    // Alt with a character key, sent as Escape and the character (xterm's metaSendsEscape, and the
    // default of the others).
    {"xterm", "Alt+N", "\x1bn"sv, {0, 49}},
    {"xterm", "Alt+M", "\x1bm"sv, {0, 50}},
    {"xterm", "Alt+comma", "\x1b,"sv, {0, 51}},
    {"xterm", "Alt+Q", "\x1bq"sv, {0, 16}},
    {"xterm", "Alt+Shift+Q", "\x1bQ"sv, {0, 16}},
    {"xterm", "Alt+1", "\x1b" "1"sv, {0, 120}},
    {"xterm", "Alt+0", "\x1b" "0"sv, {0, 129}},
    {"xterm", "Alt+-", "\x1b-"sv, {0, 130}},
    {"xterm", "Alt+=", "\x1b="sv, {0, 131}},
    {"xterm", "Alt+!, on the 1 key", "\x1b!"sv, {0, 120}},
    {"xterm", "Alt+@, on the 2 key", "\x1b@"sv, {0, 121}},
    {"xterm", "Alt++, on the = key", "\x1b+"sv, {0, 131}},
    {"xterm", "Alt+{, on the [ key", "\x1b{"sv, {0, 26}},
    {"xterm", "Alt+}, on the ] key", "\x1b}"sv, {0, 27}},
    {"xterm", "Alt+Space", "\x1b "sv, {0, 57}},
    {"xterm", "Alt+`", "\x1b`"sv, {0, 41}},
    {"xterm", "Alt+~, on the ` key", "\x1b~"sv, {0, 41}},
    {"xterm", "Alt+backslash", "\x1b\\"sv, {0, 43}},
    {"xterm", "Alt+|, on the backslash key", "\x1b|"sv, {0, 43}},
    {"xterm", "Alt+;", "\x1b;"sv, {0, 39}},
    {"xterm", "Alt+:, on the ; key", "\x1b:"sv, {0, 39}},
    {"xterm", "Alt+'", "\x1b'"sv, {0, 40}},
    {"xterm", "Alt+\", on the ' key", "\x1b\""sv, {0, 40}},
    {"xterm", "Alt+<, on the comma key", "\x1b<"sv, {0, 51}},
    {"xterm", "Alt+.", "\x1b."sv, {0, 52}},
    {"xterm", "Alt+?, on the / key", "\x1b?"sv, {0, 53}},
    {"GNU screen", "Alt+X", "\x1bx"sv, {0, 45}},
    {"Linux console", "Alt+A", "\x1b" "a"sv, {0, 30}},
    {"tmux", "Alt+Z", "\x1bz"sv, {0, 44}},

    // Alt with a Cyrillic letter: the key it is on, by the Russian layout.
    {"xterm", "Alt+Ж, on the ; key", "\x1bЖ"sv, {0, 39}},
    {"xterm", "Alt+ж", "\x1bж"sv, {0, 39}},
    {"xterm", "Alt+ё, on the ` key", "\x1bё"sv, {0, 41}},
    {"xterm", "Alt+Ё", "\x1bЁ"sv, {0, 41}},
    {"xterm", "Alt+й, on the Q key", "\x1bй"sv, {0, 16}},
    {"xterm", "Alt+Ъ, on the ] key", "\x1bЪ"sv, {0, 27}},
    {"xterm", "Alt+э, on the ' key", "\x1bэ"sv, {0, 40}},
    {"rxvt-unicode", "Alt+Я, on the Z key", "\x1bЯ"sv, {0, 44}},
    {"rxvt-unicode", "Alt+б, on the comma key", "\x1bб"sv, {0, 51}},
    {"rxvt-unicode", "Alt+Ю, on the . key", "\x1bЮ"sv, {0, 52}},
    {"tmux", "Alt+х, on the [ key", "\x1bх"sv, {0, 26}},
    {"tmux", "Alt+№, on the 3 key", "\x1b№"sv, {0, 122}},
    {"xterm", "Escape, then a glyph on no key", "\x1b░"sv, {}},
    {"xterm", "Escape, then a character the code page lacks", "\x1b€"sv, {}},

    // Alt+Backspace and Alt+Enter: Escape and the key's control byte, one key each.
    {"xterm", "Alt+Backspace", "\x1b\x7f"sv, {0, 14}},
    {"rxvt-unicode", "Alt+Backspace", "\x1b\x7f"sv, {0, 14}},
    {"Linux console", "Alt+Backspace", "\x1b\x7f"sv, {0, 14}},
    {"xterm", "Alt+Backspace, with Backspace sending BS (backarrowKey)", "\x1b\b"sv, {0, 14}},
    {"GNU screen", "Alt+Backspace, with Backspace sending BS", "\x1b\b"sv, {0, 14}},
    {"xterm", "Alt+Enter", "\x1b\r"sv, {0, 28}},
    {"tmux", "Alt+Enter", "\x1b\r"sv, {0, 28}},
    {"xterm", "Alt+Backspace, then a", "\x1b\x7f" "a"sv, {0, 14, 'a'}},

    // Escape before another control byte stays a lone Escape, and the key after it counts.
    {"xterm", "Escape, Tab", "\x1b\t"sv, {27, 9}},
    {"xterm", "Escape, Ctrl+Space", "\x1b\0"sv, {27, 0, 3}},
    {"xterm", "Escape twice", "\x1b\x1b"sv, {27, 27}},
    {"rxvt-unicode", "Alt+Up", "\x1b\x1b[A"sv, {27, 0, 72}},

    // xterm's 8-bit Alt (eightBitInput): the key's byte with bit 8 set, sent as UTF-8.
    {"xterm", "Alt+N as U+00EE", "î"sv, {0, 49}},
    {"xterm", "Alt+M as U+00ED", "í"sv, {0, 50}},
    {"xterm", "Alt+comma as U+00AC", "¬"sv, {0, 51}},
    {"xterm", "Alt+1 as U+00B1", "±"sv, {0, 120}},
    {"xterm", "°, a character (not Alt+0)", "°"sv, {cp866::byte_of(U'°')}},
    {"xterm", "·, a character (not Alt+7)", "·"sv, {cp866::byte_of(U'·')}},
    {"xterm", "¤, a character (not Alt+$)", "¤"sv, {cp866::byte_of(U'¤')}},
    {"xterm", "no-break space, a character (not Alt+Space)", "\u00a0"sv, {cp866::byte_of(U'\u00a0')}},
    {"xterm", "Alt+6 as U+00B6", "¶"sv, {0, 125}},
    {"xterm", "Alt+! as U+00A1", "¡"sv, {0, 120}},
    {"xterm", "Alt+A as U+00E1", "á"sv, {0, 30}},
    {"xterm", "Alt+Shift+A as U+00C1", "Á"sv, {0, 30}},
    {"xterm", "Alt+Q as U+00F1", "ñ"sv, {0, 16}},
    {"xterm", "Alt+Backspace as U+00FF", "ÿ"sv, {0, 14}},

    // rxvt-unicode's modified keys: '$' Shift, '^' Ctrl, '@' Ctrl+Shift; its own arrows.
    {"rxvt-unicode", "Home", "\x1b[7~"sv, {0, 71}},
    {"rxvt-unicode", "End", "\x1b[8~"sv, {0, 79}},
    {"rxvt-unicode", "Shift+Home", "\x1b[7$"sv, {0, 71}},
    {"rxvt-unicode", "Ctrl+Home", "\x1b[7^"sv, {0, 71}},
    {"rxvt-unicode", "Ctrl+Shift+Home", "\x1b[7@"sv, {0, 71}},
    {"rxvt-unicode", "Shift+End", "\x1b[8$"sv, {0, 79}},
    {"rxvt-unicode", "Ctrl+End", "\x1b[8^"sv, {0, 79}},
    {"rxvt-unicode", "Shift+End, then abc", "\x1b[8$abc"sv, {0, 79, 'a', 'b', 'c'}},
    {"rxvt-unicode", "Shift+Delete", "\x1b[3$"sv, {0, 83}},
    {"rxvt-unicode", "Ctrl+Insert", "\x1b[2^"sv, {0, 82}},
    {"rxvt-unicode", "Ctrl+Shift+Insert", "\x1b[2@"sv, {0, 82}},
    {"rxvt-unicode", "Ctrl+Page Up", "\x1b[5^"sv, {0, 73}},
    {"rxvt-unicode", "Shift+Page Down", "\x1b[6$"sv, {0, 81}},
    {"rxvt-unicode", "F1", "\x1b[11~"sv, {0, 59}},
    {"rxvt-unicode", "F2", "\x1b[12~"sv, {0, 60}},
    {"rxvt-unicode", "Ctrl+F1", "\x1b[11^"sv, {0, 59}},
    {"rxvt-unicode", "Ctrl+F10", "\x1b[21^"sv, {0, 68}},
    {"rxvt-unicode", "Shift+F11", "\x1b[23$"sv, {0, 133}},
    {"rxvt-unicode", "Ctrl+Shift+F12", "\x1b[24@"sv, {0, 134}},
    {"rxvt-unicode", "Shift+Up", "\x1b[a"sv, {0, 72}},
    {"rxvt-unicode", "Shift+Down", "\x1b[b"sv, {0, 80}},
    {"rxvt-unicode", "Shift+Right", "\x1b[c"sv, {0, 77}},
    {"rxvt-unicode", "Shift+Left", "\x1b[d"sv, {0, 75}},
    {"rxvt-unicode", "Ctrl+Up", "\x1bOa"sv, {0, 72}},
    {"rxvt-unicode", "Ctrl+Down", "\x1bOb"sv, {0, 80}},
    {"rxvt-unicode", "Ctrl+Right", "\x1bOc"sv, {0, 77}},
    {"rxvt-unicode", "Ctrl+Left", "\x1bOd"sv, {0, 75}},
    {"rxvt-unicode", "Shift+Tab", "\x1b[Z"sv, {0, 15}},

    // GNU screen and tmux send the keys of their own terminal type.
    {"GNU screen", "Home", "\x1b[1~"sv, {0, 71}},
    {"GNU screen", "End", "\x1b[4~"sv, {0, 79}},
    {"GNU screen", "Up", "\x1bOA"sv, {0, 72}},
    {"GNU screen", "F1", "\x1bOP"sv, {0, 59}},
    {"GNU screen", "F11", "\x1b[23~"sv, {0, 133}},
    {"GNU screen", "its reply to a device attributes query, then x", "\x1b[?1;2cx"sv, {'x'}},
    {"tmux", "Home", "\x1b[1~"sv, {0, 71}},
    {"tmux", "End", "\x1b[4~"sv, {0, 79}},
    {"tmux", "Ctrl+Right", "\x1b[1;5C"sv, {0, 77}},
    {"tmux", "Shift+Up", "\x1b[1;2A"sv, {0, 72}},
    {"tmux", "Alt+Left", "\x1b[1;3D"sv, {0, 75}},
    {"tmux", "Ctrl+F5", "\x1b[15;5~"sv, {0, 63}},
    {"tmux", "Shift+Tab", "\x1b[Z"sv, {0, 15}},
    {"tmux", "an extended key (CSI u), never asked for", "\x1b[106;5u"sv, {}},
    {"tmux", "an extended key (modifyOtherKeys), never asked for", "\x1b[27;5;106~"sv, {}},
    {"tmux", "focus in", "\x1b[I"sv, {}},
    {"tmux", "focus out, then x", "\x1b[Ox"sv, {'x'}},

    // The Linux console.
    {"Linux console", "F1", "\x1b[[A"sv, {0, 59}},
    {"Linux console", "F2", "\x1b[[B"sv, {0, 60}},
    {"Linux console", "F5", "\x1b[[E"sv, {0, 63}},
    {"Linux console", "F6", "\x1b[17~"sv, {0, 64}},
    {"Linux console", "F12", "\x1b[24~"sv, {0, 134}},
    {"Linux console", "Home", "\x1b[1~"sv, {0, 71}},
    {"Linux console", "End", "\x1b[4~"sv, {0, 79}},
    {"Linux console", "Insert", "\x1b[2~"sv, {0, 82}},
    {"Linux console", "Delete", "\x1b[3~"sv, {0, 83}},
    {"Linux console", "Page Up", "\x1b[5~"sv, {0, 73}},
    {"Linux console", "Page Down", "\x1b[6~"sv, {0, 81}},
    {"Linux console", "keypad 5", "\x1b[G"sv, {}},
    {"Linux console", "its reply to a device attributes query", "\x1b[?6c"sv, {}},

    // Replies and reports a terminal sends unasked or late: swallowed whole, the keys after them kept.
    {"xterm", "a device attributes reply", "\x1b[?64;1;2;6;9;15;18;21;22c"sv, {}},
    {"xterm", "a secondary device attributes reply", "\x1b[>41;354;0c"sv, {}},
    {"xterm", "a cursor position report", "\x1b[12;40R"sv, {}},
    {"xterm", "a mode report", "\x1b[?1;2$y"sv, {}},
    {"xterm", "an ANSI mode report, two numbers before '$'", "\x1b[4;2$yx"sv, {'x'}},
    {"xterm", "a background colour reply ended by BEL", "\x1b]11;rgb:0000/0000/0000\x07"sv, {}},
    {"xterm", "a background colour reply ended by ST", "\x1b]11;rgb:0000/0000/0000\x1b\\"sv, {}},
    {"xterm", "a colour reply, then ab", "\x1b]11;rgb:ffff/ffff/ffff\x07" "ab"sv, {'a', 'b'}},
    {"xterm", "a title with Ŝ, whose UTF-8 holds 0x9C, ended by BEL", "\x1b]2;Ŝ\x07"sv, {}},
    {"xterm", "a setting reply (DECRQSS)", "\x1bP1$r0m\x1b\\"sv, {}},
    {"xterm", "a capability reply (XTGETTCAP)", "\x1bP1+r436f=323536\x1b\\"sv, {}},
    {"xterm", "bracketed paste: the marks go, the text stays", "\x1b[200~hi\x1b[201~"sv, {'h', 'i'}},
    {"xterm", "an SGR mouse press", "\x1b[<0;10;5M"sv, {}},
    {"xterm", "an SGR mouse release", "\x1b[<0;10;5m"sv, {}},
    {"rxvt-unicode", "a mouse report in its own form", "\x1b[32;10;5M"sv, {}},
    {"xterm", "a legacy mouse report", "\x1b[M !!"sv, {}},
    {"xterm", "a legacy mouse report of any three bytes, then x", "\x1b[M\x1b[Ax"sv, {'x'}},
    {"xterm", "a legacy mouse report far right", "\x1b[M#\xff\xc0"sv, {}},

    // Control sequences and control strings by ECMA-48's shapes.
    {"ECMA-48", "a control sequence with an intermediate byte", "\x1b[1 @"sv, {}},
    {"ECMA-48", "an unknown key, then x", "\x1b[99~x"sv, {'x'}},
    {"ECMA-48", "a parameter longer than any key's", "\x1b[1234567890123456789~"sv, {}},
    {"ECMA-48", "a control sequence cut off by Enter", "\x1b[1\r"sv, {13}},
    {"ECMA-48", "DCS up to ST", "\x1bPabc\x1b\\"sv, {}},
    {"ECMA-48", "SOS up to ST", "\x1bXabc\x1b\\"sv, {}},
    {"ECMA-48", "PM up to ST", "\x1b^abc\x1b\\"sv, {}},
    {"ECMA-48", "APC up to ST", "\x1b_abc\x1b\\"sv, {}},
    {"ECMA-48", "a string cancelled by CAN, then x", "\x1b]11;rgb\x18x"sv, {'x'}},
    {"ECMA-48", "a string cancelled by SUB, then x", "\x1bPabc\x1a" "x"sv, {'x'}},
    {"ECMA-48", "a string cut off by Up", "\x1b]11;rgb\x1b[A"sv, {0, 72}},
    {"ECMA-48", "a string never ended, then Enter", "\x1b]11;rgb:00\r"sv, {13}},
    {"ECMA-48", "a string never ended, then Backspace", "\x1bPabc\x7f"sv, {8}},
    {"ECMA-48", "an 8-bit string never ended, then Ctrl+Space", "\x9d" "0;t\0"sv, {0, 3}},
    {"ECMA-48", "a string never ended gives way to Enter", "\x1b]11;rgb:00\r"sv, {13}},
    {"ECMA-48", "a raw OSC never ended gives way to Backspace", "\x9d" "0;t\x7f"sv, {8}},
    {"ECMA-48", "a string cut off by Alt+N", "\x1b_abc\x1bn"sv, {0, 49}},
    {"ECMA-48", "8-bit CSI: Up", "\x9b" "A"sv, {0, 72}},
    {"ECMA-48", "8-bit CSI: Ctrl+Up", "\x9b" "1;5A"sv, {0, 72}},
    {"ECMA-48", "8-bit CSI: Delete", "\x9b" "3~"sv, {0, 83}},
    {"ECMA-48", "8-bit SS3: F1", "\x8fP"sv, {0, 59}},
    {"ECMA-48", "8-bit CSI: a reply", "\x9b?1;2c"sv, {}},
    {"ECMA-48", "8-bit OSC up to 8-bit ST", "\x9d" "11;rgb:0000/0000/0000\x9c"sv, {}},
    {"ECMA-48", "8-bit DCS up to 8-bit ST", "\x90" "1$r0m\x9c"sv, {}},
    {"ECMA-48", "8-bit SOS, PM and APC", "\x98" "a\x9c\x9e" "b\x9c\x9f" "c\x9c"sv, {}},
    {"ECMA-48", "an 8-bit control on its own (NEL)", "\x85"sv, {}},
    {"ECMA-48", "8-bit ST on its own", "\x9c"sv, {}},
    {"ECMA-48", "CSI as UTF-8: Up", "\u009bA"sv, {0, 72}},
    {"ECMA-48", "SS3 as UTF-8: F1", "\u008fP"sv, {0, 59}},
    {"ECMA-48", "OSC up to ST, both as UTF-8", "\u009d" "11;rgb:0000/0000/0000\u009c"sv, {}},
    {"ECMA-48", "DCS as UTF-8 up to BEL", "\u0090q\x07"sv, {}},
    {"ECMA-48", "an 8-bit control as UTF-8 on its own", "\u0085"sv, {}},

    // An introducer alone after Escape is Alt with its key once the wait runs out; any byte before that
    // is part of its sequence or string.
    {"xterm", "Alt+[", "\x1b["sv, {0, 26}},
    {"xterm", "Alt+O", "\x1bO"sv, {0, 24}},
    {"xterm", "Alt+]", "\x1b]"sv, {0, 27}},
    {"xterm", "Alt+P", "\x1bP"sv, {0, 25}},
    {"xterm", "Alt+X", "\x1bX"sv, {0, 45}},
    {"xterm", "Alt+^, on the 6 key", "\x1b^"sv, {0, 125}},
    {"xterm", "Alt+_, on the - key", "\x1b_"sv, {0, 130}},
    {"xterm", "Alt+[ and Up with no pause: a sequence cut off, then Up", "\x1b[\x1b[A"sv, {0, 72}},
    {"ECMA-48", "an empty SOS string", "\x1bX\x1b\\"sv, {}},
    {"ECMA-48", "an empty OSC string ended by BEL", "\x1b]\x07"sv, {}},
};
// clang-format on

}  // namespace key_encodings
