// The Windows console's key events as key codes: each event must give the codes read_key gives for that
// key on any terminal (keys.hpp).
#include "console/windows/key_events.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace console_internal;
using Codes = std::vector<int>;

// The codes of `events` typed one after another, as read_key gives them; the control bytes (Ctrl+C's
// for the break) go to `controls`.
Codes codes_of(const std::vector<KeyEvent>& events, Codes* controls = nullptr) {
    // Appending in event order flattens the run into one list: a key of two codes adds two
    // entries, such as 0 and 72 for Up. Which event gave which code is therefore not recorded.
    Codes codes;
    for (const KeyEvent& event : events) {
        // The helper hands over one event at a time and carries nothing forward itself, so a case
        // of several events also shows that a dropped or released key leaves the next one
        // undisturbed.
        const KeyPress key = key_event_codes(event);
        // Only the first `count` entries are taken. A count of 0 adds nothing, which is how a
        // released key or a lone Shift ends as an empty list.
        codes.insert(codes.end(), key.codes, key.codes + key.count);
        // A control of 0 means the event has none. Without a `controls` list the byte is dropped,
        // so only a test that passes one can see it.
        if (key.control != 0 && controls != nullptr) controls->push_back(key.control);
    }
    return codes;
}

// The braces fill KeyEvent by position, so the arguments follow its field order. A `character` or
// `scan_code` of 0 stands for an event that reports none, and `control_keys` holds the flags of
// the keys held at that moment, joined with |.
KeyEvent down(std::uint16_t virtual_key, std::uint16_t scan_code, char16_t character, std::uint32_t control_keys = 0) {
    return KeyEvent{true, virtual_key, scan_code, character, control_keys};
}

// Releases matter as well as presses: they type nothing in these cases except when Alt goes up
// carrying a character, as with Ё giving 0xF0.
KeyEvent up(std::uint16_t virtual_key, std::uint16_t scan_code, char16_t character, std::uint32_t control_keys = 0) {
    return KeyEvent{false, virtual_key, scan_code, character, control_keys};
}

constexpr std::uint32_t alt = left_alt_pressed;
// Both flags together must type the key's character: Q with '@' gives '@', where Q with `alt`
// alone gives 0, 16.
constexpr std::uint32_t alt_gr = right_alt_pressed | left_ctrl_pressed;
constexpr std::uint32_t ctrl = left_ctrl_pressed;
constexpr std::uint32_t shift = shift_pressed;
constexpr std::uint16_t vk_packet = 0xE7;  // a character with no key: pasted, or sent by a program

// One row of the table: `events` are fed in order and `codes` is everything they must give
// together. Empty `codes` means the events must type nothing.
struct Case {
    const char* name;
    std::vector<KeyEvent> events;
    Codes codes;
};

}  // namespace

TEST(WindowsKeyEvents, EachKeyGivesTheCodesOfTheSameKeyOnATerminal) {
    // A key without a character of its own gives 0 and a second code. For arrows, F1 to F10 and
    // Alt with a letter, that is the scan code: Up's 0x48 is 72, F5's 0x3F is 63, N's 0x31 is 49.
    // Others differ and need their own rows: F11 has scan code 0x57, which is 87, but gives 133,
    // and Alt+1 has 0x02 but gives 120. The rows with a scan code or character of 0 require the
    // same codes to be found from the fields that remain.
    const Case cases[] = {
        // The scan codes are the PC keyboard's; the characters are what consoles report, wine's included.
        {"a letter, down and up", {down('A', 0x1E, u'a'), up('A', 0x1E, u'a')}, {'a'}},
        {"a capital", {down(vk_shift, 0x2A, 0, shift), down('A', 0x1E, u'A', shift)}, {'A'}},
        {"a Cyrillic letter", {down(0xBA, 0x27, u'Ж', shift)}, {0x86}},
        {"ё", {down(0xC0, 0x29, u'ё')}, {0xF1}},
        {"a character with no key (wine's for Ж)", {down(0, 0, u'Ж')}, {0x86}},
        {"a pasted character", {down(vk_packet, 0, u'Я')}, {0x9F}},
        // A character is what it types, never a terminal's Alt form of it nor the start of a sequence.
        {"a character the code page lacks", {down(vk_packet, 0, u'Ñ'), down('A', 0x1E, u'a')}, {'a'}},
        {"an 8-bit control character", {down(vk_packet, 0, 0x9B), down('A', 0x1E, u'a')}, {'a'}},
        {"Escape, then a letter", {down(vk_escape, 0x01, 0x1B), down('N', 0x31, u'n')}, {27, 'n'}},
        {"Escape with no character, as wine reports it", {down(vk_escape, 0x01, 0)}, {27}},
        {"Escape with its character", {down(vk_escape, 0x01, 0x1B)}, {27}},
        {"Enter", {down(vk_return, 0x1C, u'\r')}, {13}},
        {"Enter of the keypad", {down(vk_return, 0x1C, u'\r', 0x100)}, {13}},
        {"Backspace", {down(vk_back, 0x0E, 0x08)}, {8}},
        {"Tab", {down(vk_tab, 0x0F, u'\t')}, {9}},
        {"Shift+Tab", {down(vk_tab, 0x0F, u'\t', shift)}, {0, 15}},
        {"Up", {down(vk_up, 0x48, 0, 0x100)}, {0, 72}},
        {"Down", {down(vk_down, 0x50, 0, 0x100)}, {0, 80}},
        {"Left", {down(vk_left, 0x4B, 0, 0x100)}, {0, 75}},
        {"Right", {down(vk_right, 0x4D, 0, 0x100)}, {0, 77}},
        {"Home", {down(vk_home, 0x47, 0, 0x100)}, {0, 71}},
        {"End", {down(vk_end, 0x4F, 0, 0x100)}, {0, 79}},
        {"PgUp", {down(vk_prior, 0x49, 0, 0x100)}, {0, 73}},
        {"PgDn", {down(vk_next, 0x51, 0, 0x100)}, {0, 81}},
        {"Ins", {down(vk_insert, 0x52, 0, 0x100)}, {0, 82}},
        {"Del", {down(vk_delete, 0x53, 0, 0x100)}, {0, 83}},
        {"Home of the keypad without Num Lock", {down(vk_home, 0x47, 0)}, {0, 71}},
        {"Ctrl+Up is Up", {down(vk_up, 0x48, 0, ctrl | 0x100)}, {0, 72}},
        {"Alt+Left is Left", {down(vk_left, 0x4B, 0, alt | 0x100)}, {0, 75}},
        {"F1", {down(vk_f1, 0x3B, 0)}, {0, 59}},
        {"F4", {down(vk_f1 + 3, 0x3E, 0)}, {0, 62}},
        {"F5", {down(vk_f1 + 4, 0x3F, 0)}, {0, 63}},
        {"F10", {down(vk_f1 + 9, 0x44, 0)}, {0, 68}},
        {"F11", {down(vk_f1 + 10, 0x57, 0)}, {0, 133}},
        {"F12", {down(vk_f1 + 11, 0x58, 0)}, {0, 134}},
        {"Shift+F5 is F5", {down(vk_f1 + 4, 0x3F, 0, shift)}, {0, 63}},
        {"Alt+N", {down(vk_menu, 0x38, 0, alt), down('N', 0x31, u'n', alt), up('N', 0x31, u'n', alt)}, {0, 49}},
        {"Alt+M", {down('M', 0x32, u'm', alt)}, {0, 50}},
        {"Alt+comma", {down(vk_oem_comma, 0x33, u',', alt)}, {0, 51}},
        {"Alt+comma with no scan code", {down(vk_oem_comma, 0, u',', alt)}, {0, 51}},
        {"Alt+comma with no scan code and no character", {down(vk_oem_comma, 0, 0, alt)}, {0, 51}},
        {"right Alt+N", {down('N', 0x31, u'n', right_alt_pressed)}, {0, 49}},
        {"Alt+N on the Russian layout, whose character is т", {down('N', 0x31, u'т', alt)}, {0, 49}},
        {"Alt+N with no character", {down('N', 0x31, 0, alt)}, {0, 49}},
        {"Alt+N with no scan code", {down('N', 0, u'n', alt)}, {0, 49}},
        {"Alt+Shift+N", {down('N', 0x31, u'N', alt | shift)}, {0, 49}},
        {"Alt+Q", {down('Q', 0x10, u'q', alt)}, {0, 16}},
        {"Alt+1", {down('1', 0x02, u'1', alt)}, {0, 120}},
        {"Alt+Shift+1", {down('1', 0x02, u'!', alt | shift)}, {0, 120}},
        {"Alt+Space", {down(vk_space, 0x39, u' ', alt)}, {0, 57}},
        {"AltGr+Q types its character", {down('Q', 0x10, u'@', alt_gr)}, {'@'}},
        {"Ctrl+J", {down('J', 0x24, 0x0A, ctrl)}, {10}},
        {"Ctrl+J as wine reports it, and Ctrl+Enter", {down(vk_return, 0x1C, 0x0A, ctrl)}, {10}},
        {"Ctrl+A with no character", {down('A', 0x1E, 0, ctrl)}, {1}},
        {"Ctrl+Space", {down(vk_space, 0x39, 0, ctrl)}, {0, 3}},
        {"a character made with Alt and the keypad comes as Alt goes up",
         {down(vk_menu, 0x38, 0, alt), down(0x61, 0x4F, 0, alt), up(0x61, 0x4F, 0, alt), up(vk_menu, 0x38, u'Ё')},
         {0xF0}},
        {"Shift, Ctrl, Alt and Caps Lock alone",
         {down(vk_shift, 0x2A, 0, shift), down(vk_control, 0x1D, 0, ctrl), down(vk_menu, 0x38, 0, alt),
          down(0x14, 0x3A, 0), down(0xA0, 0x2A, 0, shift)},
         {}},
        {"an event that names no key (wine's for a sequence it did not know)", {down(0, 0, 0)}, {}},
        {"keys going up", {up(vk_escape, 0x01, 0), up(vk_up, 0x48, 0), up('A', 0x1E, u'a')}, {}},
        {"half of a character beyond the code page", {down(vk_packet, 0, 0xD83D), down(vk_packet, 0, 0xDE00)}, {}},
        {"a line typed", {down('O', 0x18, u'o'), down('K', 0x25, u'k'), down(vk_return, 0x1C, u'\r')}, {'o', 'k', 13}},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run names each failing row. Comparing
    // whole vectors checks length and order too: one code too many fails as surely as a wrong one.
    for (const Case& c : cases) EXPECT_EQ(codes_of(c.events), c.codes) << c.name;
}

// Ctrl+Break as a key (wine's console raises no control event for it): Ctrl+C's control byte, which the
// input layer acts on as on the control event. Ctrl+C itself never comes as a key with processed input;
// where it does, its byte is a key.
TEST(WindowsKeyEvents, CtrlBreakAsAKeyIsTheBreak) {
    // Unlike Case, this keeps typed codes and control bytes apart, because the value 3 may rightly
    // come out either way and only the list it lands in tells a break from a key.
    struct BreakCase {
        const char* name;
        std::vector<KeyEvent> events;
        Codes codes;
        Codes controls;
    };
    // The first row expects a single 3 from a press and a release, so the release must not report
    // the break again. The character cannot decide the outcome: Ctrl+Break gives control 3 with
    // character 0x03 or with 0, while the C key with that same 0x03 gives it as a code.
    const BreakCase cases[] = {
        {"Ctrl+Break down and up, as wine passes it",
         {down(vk_control, 0x1D, 0, ctrl), down(vk_cancel, 0x46, 0x03, ctrl | 0x100),
          up(vk_cancel, 0x46, 0x03, ctrl | 0x100)},
         {},
         {3}},
        {"Ctrl+Break with no character", {down(vk_cancel, 0x46, 0, right_ctrl_pressed | 0x100)}, {}, {3}},
        {"keys before Ctrl+Break stay keys", {down('A', 0x1E, u'a'), down(vk_cancel, 0x46, 0x03, ctrl)}, {'a'}, {3}},
        {"Ctrl+C as a key record: its byte", {down('C', 0x2E, 0x03, ctrl)}, {3}, {}},
    };
    for (const BreakCase& c : cases) {
        // Fresh for each case, since codes_of only appends and a break from an earlier row would
        // otherwise be counted again.
        Codes controls;
        // This call also fills `controls`, so it has to come before the check of that list below.
        EXPECT_EQ(codes_of(c.events, &controls), c.codes) << c.name;
        EXPECT_EQ(controls, c.controls) << c.name;
    }
}
