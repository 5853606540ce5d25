// key_events.hpp: a Windows console key event turned into the key codes read_key gives for that key
// (keys.hpp), the same codes as the key gives on any terminal; no terminal's bytes in between.
//
// Pure, and free of windows.h: the caller copies the event's fields into a KeyEvent, so the table test
// runs on any system. The console's numbers (virtual keys, control-key flags) are restated below with
// the values Windows documents for them.
//
// The key is told by its virtual key and its scan code, never only by the event's character: a console
// may leave the character 0 for keys that have one (wine does for Escape), and with Alt the character
// depends on the keyboard layout while the key does not.
//   - a key going up, a modifier alone (Shift, Ctrl, Alt, the locks, the Windows keys) and an event
//     that names no key at all (virtual key, scan code and character 0) give nothing;
//   - Escape 27, Enter 13, Backspace 8, Tab 9, and Shift+Tab, the cursor keys, Home, End, PgUp, PgDn,
//     Ins, Del and F1..F12 0 and their scan codes, whatever Shift, Ctrl or Alt is held with them, as the
//     decoder gives the key alone;
//   - Alt (without Ctrl: Ctrl+Alt is AltGr, which types characters) with a key of the main block gives
//     Alt with the key's own unshifted character on the PC keyboard (Alt+N is 0, 49 on any layout);
//   - Ctrl with a letter gives its control byte (Ctrl+J 10), Ctrl+Space that of Ctrl+@ (0, 3); Enter
//     with the line feed character (Ctrl+Enter, and Ctrl+J as wine reports it) gives a line feed;
//   - Ctrl+Break, which a console may pass as a key (the virtual key VK_CANCEL) instead of raising its
//     control event (wine's does), gives Ctrl+C's control byte, as the decoder does for Ctrl+Pause, for
//     the input layer to take as the break;
//   - any other key gives its character's code page 866 byte, or nothing where the code page lacks it:
//     a letter typed on any layout, a pasted character, and the character made by Alt and the keypad's
//     digits, which comes with Alt going up. A character outside the Basic Multilingual Plane comes as
//     two halves that give nothing: code page 866 has none.
#pragma once

#include <cstdint>

#include "console/keys.hpp"

namespace console_internal {

// The fields of a KEY_EVENT_RECORD that decide its codes.
struct KeyEvent {
    bool key_down = true;
    std::uint16_t virtual_key = 0;   // wVirtualKeyCode
    std::uint16_t scan_code = 0;     // wVirtualScanCode: the PC keyboard's set 1 scan code
    char16_t character = 0;          // uChar.UnicodeChar
    std::uint32_t control_keys = 0;  // dwControlKeyState
};

// dwControlKeyState's flags.
inline constexpr std::uint32_t right_alt_pressed = 0x0001;
inline constexpr std::uint32_t left_alt_pressed = 0x0002;
inline constexpr std::uint32_t right_ctrl_pressed = 0x0004;
inline constexpr std::uint32_t left_ctrl_pressed = 0x0008;
inline constexpr std::uint32_t shift_pressed = 0x0010;

// The virtual keys this file names.
inline constexpr std::uint16_t vk_cancel = 0x03;  // Ctrl+Break
inline constexpr std::uint16_t vk_back = 0x08;
inline constexpr std::uint16_t vk_tab = 0x09;
inline constexpr std::uint16_t vk_return = 0x0D;
inline constexpr std::uint16_t vk_shift = 0x10;
inline constexpr std::uint16_t vk_control = 0x11;
inline constexpr std::uint16_t vk_menu = 0x12;  // Alt
inline constexpr std::uint16_t vk_escape = 0x1B;
inline constexpr std::uint16_t vk_space = 0x20;
inline constexpr std::uint16_t vk_prior = 0x21;  // PgUp
inline constexpr std::uint16_t vk_next = 0x22;   // PgDn
inline constexpr std::uint16_t vk_end = 0x23;
inline constexpr std::uint16_t vk_home = 0x24;
inline constexpr std::uint16_t vk_left = 0x25;
inline constexpr std::uint16_t vk_up = 0x26;
inline constexpr std::uint16_t vk_right = 0x27;
inline constexpr std::uint16_t vk_down = 0x28;
inline constexpr std::uint16_t vk_insert = 0x2D;
inline constexpr std::uint16_t vk_delete = 0x2E;
inline constexpr std::uint16_t vk_f1 = 0x70;  // up to vk_f1 + 11, F12
inline constexpr std::uint16_t vk_oem_comma = 0xBC;

// The codes of the key of `event`; nothing for an event that types nothing.
KeyPress key_event_codes(const KeyEvent& event);

// The platform's entry that reads the console's input records (console_input.cpp), as the platform
// record's read_key_events: each key event's codes, a key held down as often as it repeats while there
// is room; a window that changed its size noted as a resize signal would be.
int read_console_keys(int fd, KeyPress* keys, int count);

}  // namespace console_internal
