// key_events.hpp: a Windows console key event turned into the bytes a terminal sends for that key, for
// the key decoder (keys.hpp) to read as it reads them from any terminal.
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
//   - Escape, Enter, Backspace, Tab, Shift+Tab, the cursor keys, Home, End, PgUp, PgDn, Ins, Del and
//     F1..F12 give xterm's bytes for them, whatever Shift, Ctrl or Alt is held with them, so that the
//     decoder gives the key alone, as it does for a terminal;
//   - Alt (without Ctrl: Ctrl+Alt is AltGr, which types characters) with a key of the main block gives
//     Escape and the key's own unshifted character on the PC keyboard (Alt+N is ESC n on any layout);
//   - Ctrl with a letter gives its control byte (Ctrl+J 10), Ctrl+Space a NUL byte; Enter with the line
//     feed character (Ctrl+Enter, and Ctrl+J as wine reports it) gives a line feed;
//   - Ctrl+Break, which a console may pass as a key (the virtual key VK_CANCEL) instead of raising its
//     control event (wine's does), gives Ctrl+Pause as kitty sends it, which the decoder reads as the
//     break that Ctrl+C is;
//   - any other key gives its character as UTF-8: a letter typed on any layout, a pasted character, and
//     the character made by Alt and the keypad's digits, which comes with Alt going up. A character
//     outside the Basic Multilingual Plane comes as two halves that give nothing: code page 866 has none.
#pragma once

#include <cstdint>

namespace windows_keys {

// The fields of a KEY_EVENT_RECORD that decide its bytes.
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

// At most this many bytes for one key press.
inline constexpr int key_bytes_max = 12;

struct KeyBytes {
    char bytes[key_bytes_max];
    int count = 0;
};

// The bytes a terminal would send for the key of `event`; none for an event that types nothing.
KeyBytes key_event_bytes(const KeyEvent& event);

}  // namespace windows_keys
