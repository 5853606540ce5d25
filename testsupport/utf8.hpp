// utf8.hpp: UTF-8 for the tests: reading what the programs send, and showing stored texts readably.
//
// next_utf8 reads the character at text[at]: its code point and its length in bytes. A byte that does
// not start a well-formed character (a stray continuation byte, a cut-off or overlong sequence, a
// surrogate, a code point past U+10FFFF) gives code -1 and length 1. It is the code page's own decoder
// (console/cp866.hpp), tested through all 256 glyphs; what the console sends is copied from the glyph
// table, not made by it, so a check of the console's output with it is no circle. utf8_of shows code
// page 866 bytes as their glyphs: utf8_of("ёж"_t) == "ёж". Header only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/cp866.hpp"
#include "console/short_text.hpp"

struct Utf8Character {
    std::int32_t code;   // -1 for a byte that starts no well-formed character
    std::size_t length;  // bytes taken, 1 to 4
};

inline Utf8Character next_utf8(std::string_view text, std::size_t at) {
    int length = 0;
    const std::int32_t code = cp866::decode_utf8(text, at, length);
    return {code, static_cast<std::size_t>(length)};
}

inline std::string utf8_of(std::string_view cp866_bytes) {
    std::string utf8;
    for (const char byte : cp866_bytes) utf8 += cp866::glyph_table[static_cast<unsigned char>(byte)];
    return utf8;
}

template <int Capacity>
std::string utf8_of(const ShortText<Capacity>& text) {
    return utf8_of(text.view());
}
