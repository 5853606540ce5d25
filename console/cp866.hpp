// cp866.hpp: code page 866, the one character set of every program.
//
// Every stored text is code page 866 bytes. The table below gives the glyph of each byte; it is used
// both ways: at compile time to turn readable UTF-8 literals into code page 866 bytes (see _t and _c in
// short_text.hpp), and at run time to show bytes on a UTF-8 terminal and to read typed UTF-8 keys.
// Bytes 1 to 31 and 127 have the code page's pictographs (a smiling face, a heart, arrows ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace cp866 {

// The glyph of every byte, in byte order, as UTF-8. Byte 0 shows as a blank cell.
// Sixteen bytes a row, as code page tables are printed.
// clang-format off
inline constexpr std::string_view glyph_table[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
    " ", "!", "\"", "#", "$", "%", "&", "'", "(", ")", "*", "+", ",", "-", ".", "/",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", ":", ";", "<", "=", ">", "?",
    "@", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O",
    "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[", "\\", "]", "^", "_",
    "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o",
    "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂",
    "А", "Б", "В", "Г", "Д", "Е", "Ж", "З", "И", "Й", "К", "Л", "М", "Н", "О", "П",
    "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш", "Щ", "Ъ", "Ы", "Ь", "Э", "Ю", "Я",
    "а", "б", "в", "г", "д", "е", "ж", "з", "и", "й", "к", "л", "м", "н", "о", "п",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш", "щ", "ъ", "ы", "ь", "э", "ю", "я",
    "Ё", "ё", "Є", "є", "Ї", "ї", "Ў", "ў", "°", "∙", "·", "√", "№", "¤", "■", "\u00A0",
};
// clang-format on

// Decodes one UTF-8 character starting at text[at]; sets `length` to the bytes it took.
// Returns -1 (length 1) for a byte that does not start a well-formed character.
constexpr std::int32_t decode_utf8(std::string_view text, std::size_t at, int& length) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(at);
    length = 1;
    if (first < 0x80) return first;
    int extra = 0;
    std::int32_t code = 0;
    if ((first & 0xE0) == 0xC0) {
        extra = 1;
        code = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        extra = 2;
        code = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        extra = 3;
        code = first & 0x07;
    } else
        return -1;
    if (at + static_cast<std::size_t>(extra) >= text.size()) return -1;
    for (int i = 1; i <= extra; ++i) {
        const unsigned char next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return -1;
        code = (code << 6) | (next & 0x3F);
    }
    constexpr std::int32_t smallest[4] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    length = 1 + extra;
    return code;
}

// The code point of byte b's glyph (byte 0 gives 0).
constexpr std::int32_t code_point_of(unsigned char b) {
    if (b == 0) return 0;
    int length = 0;
    return decode_utf8(glyph_table[b], 0, length);
}

// The byte whose glyph is code point `code`, or -1 when code page 866 has none.
// Code points below 128 are taken as themselves, so that literals may hold control bytes ("\r\n").
constexpr int byte_of(std::int32_t code) {
    if (code >= 0 && code < 0x80) return static_cast<int>(code);
    for (int b = 1; b < 256; ++b) {
        if (b >= 0x20 && b < 0x7F) continue;
        if (code_point_of(static_cast<unsigned char>(b)) == code) return b;
    }
    return -1;
}

}  // namespace cp866
