// short_text.hpp: ShortText, the length-prefixed byte string every program stores its data in.
//
// A ShortText<Capacity> holds 0 to Capacity bytes (Capacity 1 to 255) of code page 866 text:
//   length         how many of `bytes` are in use; an empty text has length 0
//   bytes[0..]     the text; bytes past `length` mean nothing
// Promises:
//   - copying into a text of smaller capacity keeps the first Capacity bytes, silently:
//       ShortText<3> t = "абвгд"_t;      // t is "абв"
//   - append() past the capacity leaves the text as it is (a full text stays full);
//   - equal texts have equal lengths and bytes; ordering compares bytes as unsigned values from the
//     first, the first difference decides, and a proper prefix is the smaller: "А" < "Аб" < "а".
// Literals: "текст"_t is a ShortText of the literal's code page 866 bytes and "ж"_c one such byte, both
// converted at compile time; a character code page 866 lacks does not compile.
#pragma once

#include <compare>
#include <cstddef>
#include <string_view>

#include "console/cp866.hpp"

template <int Capacity>
struct ShortText {
    static_assert(Capacity >= 1 && Capacity <= 255, "a ShortText holds 1 to 255 bytes");

    unsigned char length = 0;
    unsigned char bytes[Capacity] = {};

    constexpr ShortText() = default;

    // Truncating copy from a text of any capacity.
    template <int Other>
    constexpr ShortText(const ShortText<Other>& from) {  // NOLINT(google-explicit-constructor)
        length = static_cast<unsigned char>(from.length < Capacity ? from.length : Capacity);
        for (int i = 0; i < length; ++i) bytes[i] = from.bytes[i];
    }

    constexpr std::string_view view() const { return {reinterpret_cast<const char*>(bytes), length}; }
};

// Appends one byte unless the text is full.
template <int Capacity>
constexpr void append(ShortText<Capacity>& text, unsigned char byte) {
    if (text.length < Capacity) text.bytes[text.length++] = byte;
}

template <int A, int B>
constexpr bool operator==(const ShortText<A>& a, const ShortText<B>& b) {
    if (a.length != b.length) return false;
    for (int i = 0; i < a.length; ++i)
        if (a.bytes[i] != b.bytes[i]) return false;
    return true;
}

template <int A, int B>
constexpr std::strong_ordering operator<=>(const ShortText<A>& a, const ShortText<B>& b) {
    const int common = a.length < b.length ? a.length : b.length;
    for (int i = 0; i < common; ++i)
        if (a.bytes[i] != b.bytes[i]) return a.bytes[i] <=> b.bytes[i];
    return a.length <=> b.length;
}

namespace short_text_detail {

// A UTF-8 string literal usable as a template argument.
template <std::size_t N>
struct Utf8Literal {
    char chars[N] = {};
    consteval Utf8Literal(const char (&text)[N]) {  // NOLINT(google-explicit-constructor)
        for (std::size_t i = 0; i < N; ++i) chars[i] = text[i];
    }
    constexpr std::string_view view() const { return {chars, N - 1}; }
};

// Reports a literal that is not UTF-8 or holds a character code page 866 lacks: calling a function that
// is not constexpr from a consteval one stops the compilation here.
inline void literal_is_not_code_page_866() {}

consteval int count_characters(std::string_view text) {
    int count = 0;
    for (std::size_t at = 0; at < text.size(); ++count) {
        int length = 0;
        const auto code = cp866::decode_utf8(text, at, length);
        if (code < 0 || cp866::byte_of(code) < 0) literal_is_not_code_page_866();
        at += static_cast<std::size_t>(length);
    }
    return count;
}

template <int Capacity>
consteval ShortText<Capacity> convert(std::string_view text) {
    ShortText<Capacity> result;
    for (std::size_t at = 0; at < text.size();) {
        int length = 0;
        const auto code = cp866::decode_utf8(text, at, length);
        result.bytes[result.length++] = static_cast<unsigned char>(cp866::byte_of(code));
        at += static_cast<std::size_t>(length);
    }
    return result;
}

}  // namespace short_text_detail

// "текст"_t: the literal as a ShortText of exactly its length (capacity 1 for the empty literal).
template <short_text_detail::Utf8Literal Literal>
consteval auto operator""_t() {
    constexpr int count = short_text_detail::count_characters(Literal.view());
    static_assert(count <= 255, "a ShortText literal holds at most 255 characters");
    return short_text_detail::convert<(count > 0 ? count : 1)>(Literal.view());
}

// "ж"_c: the code page 866 byte of a one-character literal.
template <short_text_detail::Utf8Literal Literal>
consteval unsigned char operator""_c() {
    constexpr int count = short_text_detail::count_characters(Literal.view());
    static_assert(count == 1, "_c takes exactly one character");
    return short_text_detail::convert<1>(Literal.view()).bytes[0];
}
