#include "console/windows/key_events.hpp"

#include <string_view>

#include "console/cp866.hpp"
#include "console/key_tables.hpp"

namespace console_internal {

namespace {

using namespace std::string_view_literals;

// The keys without a character of their own, and those whose code is not their character.
struct NamedKey {
    std::uint16_t virtual_key;
    unsigned char code;  // the key's code, or 0 and then:
    unsigned char scan;
};

constexpr NamedKey named_keys[] = {
    {vk_escape, escape_code, 0}, {vk_return, 13, 0},           {vk_back, 8, 0},
    {vk_up, 0, scan_up},         {vk_down, 0, scan_down},      {vk_right, 0, scan_right},
    {vk_left, 0, scan_left},     {vk_home, 0, scan_home},      {vk_end, 0, scan_end},
    {vk_prior, 0, scan_page_up}, {vk_next, 0, scan_page_down}, {vk_insert, 0, scan_insert},
    {vk_delete, 0, scan_delete}, {vk_f1, 0, scan_f1},          {vk_f1 + 1, 0, scan_f1 + 1},
    {vk_f1 + 2, 0, scan_f1 + 2}, {vk_f1 + 3, 0, scan_f1 + 3},  {vk_f1 + 4, 0, scan_f1 + 4},
    {vk_f1 + 5, 0, scan_f1 + 5}, {vk_f1 + 6, 0, scan_f1 + 6},  {vk_f1 + 7, 0, scan_f1 + 7},
    {vk_f1 + 8, 0, scan_f1 + 8}, {vk_f1 + 9, 0, scan_f1 + 9},  {vk_f1 + 10, 0, scan_f11},
    {vk_f1 + 11, 0, scan_f12},
};

// The PC keyboard's main block by set 1 scan code, each key's unshifted character on the US layout: the
// key Alt is held with. (Keys without one are NUL: hence the sv.)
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

KeyPress code(unsigned char byte) {
    KeyPress key;
    key.codes[0] = byte;
    key.count = 1;
    return key;
}

KeyPress extended(unsigned char scan) {
    KeyPress key;
    key.codes[1] = scan;
    key.count = 2;
    return key;
}

// A typed character as the key that types it: its code page 866 byte, DEL Backspace's 8. Only letters
// and signs count beyond ASCII: the pictographs of bytes 1..31 and 127 are glyphs, not keys.
KeyPress character_key(char16_t character) {
    if (character == 0) return {};
    if (character == 0x7F) return code(8);
    if (character < 0x80) return code(static_cast<unsigned char>(character));
    if (const int byte = cp866::byte_of(character); byte >= 0x80) return code(static_cast<unsigned char>(byte));
    return {};  // not in the code page, or half of a character beyond it
}

// Alt with the key of `sign` (a US sign), or nothing for a sign on no key.
KeyPress alt_key(unsigned char sign) {
    const unsigned char scan = alt_scan_code(sign);
    return scan != 0 ? extended(scan) : KeyPress{};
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

const NamedKey* named_key(std::uint16_t virtual_key) {
    for (const NamedKey& key : named_keys)
        if (key.virtual_key == virtual_key) return &key;
    return nullptr;
}

// Alt with a key: by the key it is, else by the key its character is on, on the US or Russian layout.
KeyPress alt_with(const KeyEvent& event) {
    if (const char character = main_block_character(event); character != 0)
        return alt_key(static_cast<unsigned char>(character));
    return alt_key(layout_key(event.character));
}

}  // namespace

KeyPress key_event_codes(const KeyEvent& event) {
    const bool alt = (event.control_keys & (left_alt_pressed | right_alt_pressed)) != 0;
    const bool ctrl = (event.control_keys & (left_ctrl_pressed | right_ctrl_pressed)) != 0;
    // Alt and the keypad's digits make a character, which comes as Alt goes up.
    if (!event.key_down) return event.virtual_key == vk_menu ? character_key(event.character) : KeyPress{};
    if (is_modifier(event.virtual_key)) return {};
    // Ctrl+J, or Ctrl+Enter, which consoles report as Enter with the line feed character.
    if (event.virtual_key == vk_return && event.character == u'\n') return code('\n');
    if (event.virtual_key == vk_cancel) {
        KeyPress key;
        key.control = 'C' - '@';
        return key;
    }
    if (event.virtual_key == vk_tab)
        return (event.control_keys & shift_pressed) != 0 ? extended(scan_shift_tab) : code(9);
    if (const NamedKey* key = named_key(event.virtual_key); key != nullptr)
        return key->code != 0 ? code(key->code) : extended(key->scan);
    if (alt && !ctrl) return alt_with(event);
    if (ctrl && !alt) {
        if (event.virtual_key >= 'A' && event.virtual_key <= 'Z')
            return code(static_cast<unsigned char>(event.virtual_key - 'A' + 1));
        if (event.virtual_key == vk_space) return extended(scan_ctrl_at);
    }
    return character_key(event.character);
}

}  // namespace console_internal
