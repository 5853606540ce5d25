// raw_text.hpp: ShortText from raw code page 866 bytes, for tests that build texts byte by byte
// (every byte value, random bytes). Programs write their texts as readable literals ("ж"_t) instead.
//
//   make_text<2>("xyz") == "xy"_t
#pragma once

#include <cstddef>
#include <string_view>

#include "console/short_text.hpp"

// A text of the given code page 866 bytes, cut to the capacity.
template <int Capacity>
constexpr ShortText<Capacity> make_text(std::string_view cp866_bytes) {
    ShortText<Capacity> text;
    const std::size_t n = cp866_bytes.size() < Capacity ? cp866_bytes.size() : Capacity;
    text.length = static_cast<unsigned char>(n);
    for (std::size_t i = 0; i < n; ++i) text.bytes[i] = static_cast<unsigned char>(cp866_bytes[i]);
    return text;
}
