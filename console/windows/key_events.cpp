#include "console/windows/key_events.hpp"

#include <string_view>

namespace windows_keys {

namespace {

using namespace std::string_view_literals;

struct NamedKey {
    std::uint16_t virtual_key;
    std::string_view bytes;  // xterm's
};

constexpr NamedKey named_keys[] = {
    {vk_escape, "\x1b"},      {vk_return, "\r"},
    {vk_back, "\x7f"},        {vk_up, "\x1b[A"},
    {vk_down, "\x1b[B"},      {vk_right, "\x1b[C"},
    {vk_left, "\x1b[D"},      {vk_home, "\x1b[H"},
    {vk_end, "\x1b[F"},       {vk_prior, "\x1b[5~"},
    {vk_next, "\x1b[6~"},     {vk_insert, "\x1b[2~"},
    {vk_delete, "\x1b[3~"},   {vk_f1, "\x1bOP"},
    {vk_f1 + 1, "\x1bOQ"},    {vk_f1 + 2, "\x1bOR"},
    {vk_f1 + 3, "\x1bOS"},    {vk_f1 + 4, "\x1b[15~"},
    {vk_f1 + 5, "\x1b[17~"},  {vk_f1 + 6, "\x1b[18~"},
    {vk_f1 + 7, "\x1b[19~"},  {vk_f1 + 8, "\x1b[20~"},
    {vk_f1 + 9, "\x1b[21~"},  {vk_f1 + 10, "\x1b[23~"},
    {vk_f1 + 11, "\x1b[24~"}, {vk_cancel, "\x1b[57362;5u"},
};

// The PC keyboard's main block by set 1 scan code, each key's unshifted character on the US layout: what
// a terminal sends after Escape for Alt with that key. (Keys without one are NUL: hence the sv.)
constexpr std::string_view main_block_from_0x02 =
    "1234567890-=\0\0"      // 0x02..0x0F (0x0E Backspace, 0x0F Tab)
    "qwertyuiop[]\0\0"      // 0x10..0x1D (0x1C Enter, 0x1D Ctrl)
    "asdfghjkl;'`\0\\"      // 0x1E..0x2B (0x2A left Shift)
    "zxcvbnm,./\0\0\0 "sv;  // 0x2C..0x39 (0x36 right Shift, 0x37 keypad *, 0x38 Alt, 0x39 Space)

constexpr bool is_modifier(std::uint16_t virtual_key) {
    switch (virtual_key) {
    case vk_shift:
    case vk_control:
    case vk_menu:
    case 0x14:  // Caps Lock
    case 0x5B:  // left Windows key
    case 0x5C:  // right Windows key
    case 0x5D:  // the menu key
    case 0x90:  // Num Lock
    case 0x91:  // Scroll Lock
        return true;
    default: return virtual_key >= 0xA0 && virtual_key <= 0xA5;  // the left and right Shift, Ctrl and Alt
    }
}

void add(KeyBytes& out, std::string_view bytes) {
    for (const char byte : bytes)
        if (out.count < key_bytes_max) out.bytes[out.count++] = byte;
}

void add_byte(KeyBytes& out, unsigned value) {
    if (out.count < key_bytes_max) out.bytes[out.count++] = static_cast<char>(value);
}

void add_utf8(KeyBytes& out, char16_t character) {
    const unsigned code = character;
    if (code >= 0xD800 && code <= 0xDFFF) return;  // half of a character beyond code page 866
    if (code < 0x80) {
        add_byte(out, code);
    } else if (code < 0x800) {
        add_byte(out, 0xC0 | (code >> 6));
        add_byte(out, 0x80 | (code & 0x3F));
    } else {
        add_byte(out, 0xE0 | (code >> 12));
        add_byte(out, 0x80 | ((code >> 6) & 0x3F));
        add_byte(out, 0x80 | (code & 0x3F));
    }
}

// The key's unshifted US character for Alt: by its scan code, else by its virtual key; 0 if it has none.
char main_block_character(const KeyEvent& event) {
    if (event.scan_code >= 0x02 && event.scan_code < 0x02 + main_block_from_0x02.size()) {
        const char character = main_block_from_0x02[event.scan_code - 0x02];
        if (character != 0) return character;
    }
    const std::uint16_t key = event.virtual_key;
    if (key >= 'A' && key <= 'Z') return static_cast<char>(key - 'A' + 'a');
    if ((key >= '0' && key <= '9') || key == vk_space) return static_cast<char>(key);
    if (key == vk_oem_comma) return ',';
    return 0;
}

std::string_view named_key_bytes(const KeyEvent& event) {
    if (event.virtual_key == vk_tab) return (event.control_keys & shift_pressed) != 0 ? "\x1b[Z" : "\t";
    for (const NamedKey& key : named_keys)
        if (key.virtual_key == event.virtual_key) return key.bytes;
    return {};
}

}  // namespace

KeyBytes key_event_bytes(const KeyEvent& event) {
    KeyBytes out;
    const bool alt = (event.control_keys & (left_alt_pressed | right_alt_pressed)) != 0;
    const bool ctrl = (event.control_keys & (left_ctrl_pressed | right_ctrl_pressed)) != 0;
    // Alt and the keypad's digits make a character, which comes as Alt goes up.
    if (!event.key_down) {
        if (event.virtual_key == vk_menu && event.character != 0) add_utf8(out, event.character);
        return out;
    }
    if (is_modifier(event.virtual_key)) return out;
    // Ctrl+J, or Ctrl+Enter, which consoles report as Enter with the line feed character.
    if (event.virtual_key == vk_return && event.character == u'\n') {
        add_byte(out, '\n');
        return out;
    }
    if (const std::string_view bytes = named_key_bytes(event); !bytes.empty()) {
        add(out, bytes);
        return out;
    }
    if (alt && !ctrl) {
        if (const char character = main_block_character(event); character != 0) {
            add_byte(out, 0x1B);
            add_byte(out, static_cast<unsigned char>(character));
        } else if (event.character != 0) {
            add_byte(out, 0x1B);
            add_utf8(out, event.character);
        }
        return out;
    }
    if (ctrl && !alt) {
        if (event.virtual_key >= 'A' && event.virtual_key <= 'Z') {
            add_byte(out, event.virtual_key - 'A' + 1);
            return out;
        }
        if (event.virtual_key == vk_space) {
            add_byte(out, 0);
            return out;
        }
    }
    if (event.character != 0) add_utf8(out, event.character);
    return out;
}

}  // namespace windows_keys
