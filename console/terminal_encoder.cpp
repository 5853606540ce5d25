#include "console/terminal_encoder.hpp"

#include <array>
#include <cstring>
#include <string_view>

#include "console/cp866.hpp"
#include "console/decimal.hpp"
#include "console/platform.hpp"

namespace console_internal {

EncoderState encoder;

namespace {

// Each glyph's UTF-8 bytes (at most three) and their count, for copying with one fixed-size move.
struct PackedGlyph {
    char bytes[3];
    unsigned char length;
};

constexpr std::array<PackedGlyph, 256> packed_glyphs = [] {
    std::array<PackedGlyph, 256> table{};
    for (std::size_t b = 0; b < table.size(); ++b) {
        const std::string_view glyph = cp866::glyph_table[b];
        for (std::size_t i = 0; i < glyph.size(); ++i) table[b].bytes[i] = glyph[i];
        table[b].length = static_cast<unsigned char>(glyph.size());
    }
    return table;
}();

// Writes all that is held; keeps the error of a failed write, after which nothing more is written. The
// buffer is taken before the write, so that a stop that comes during it does not write it again.
void write_held() {
    const int count = encoder.count;
    encoder.count = 0;
    if (encoder.error == 0) encoder.error = write_whole(standard_output, encoder.buffer, count);
}

// ---- The screen operations as bytes ---------------------------------------------------------------------

void encode(std::string_view bytes) { encode_bytes(bytes.data(), static_cast<int>(bytes.size())); }

void encode_number(int value) {
    char digits[decimal_room];
    encode_bytes(digits, format_decimal(value, 0, digits));
}

void encode_carriage_return() { encode("\r"); }
void encode_line_feed() { encode("\n"); }
void encode_backspace() { encode("\b"); }
void encode_bell() { encode("\a"); }

void encode_cursor_to(int line, int column) {
    encode("\x1b[");
    encode_number(line);
    encode(";");
    encode_number(column);
    encode("H");
}

void encode_clear() { encode("\x1b[H\x1b[2J"); }

}  // namespace

const ScreenOperations terminal_encoder = {
    .text = encode_glyphs,
    .carriage_return = encode_carriage_return,
    .line_feed = encode_line_feed,
    .backspace = encode_backspace,
    .bell = encode_bell,
    .cursor_to = encode_cursor_to,
    .clear = encode_clear,
    .send = send_encoded,
};

// ---- The buffer ---------------------------------------------------------------------------------------------

void encode_bytes(const char* bytes, int count) {
    if (encoder.error != 0) return;
    if (encoder.count + count > static_cast<int>(sizeof encoder.buffer)) write_held();
    std::memcpy(encoder.buffer + encoder.count, bytes, static_cast<std::size_t>(count));
    encoder.count += count;
}

void encode_glyphs(const unsigned char* glyphs, int count) {
    while (count > 0 && encoder.error == 0) {
        int room = (static_cast<int>(sizeof encoder.buffer) - encoder.count) / 3;
        if (room == 0) {
            write_held();
            continue;
        }
        if (room > count) room = count;
        char* out = encoder.buffer + encoder.count;
        for (int i = 0; i < room; ++i) {
            const PackedGlyph& glyph = packed_glyphs[glyphs[i]];
            std::memcpy(out, glyph.bytes, 3);
            out += glyph.length;
        }
        encoder.count = static_cast<int>(out - encoder.buffer);
        glyphs += room;
        count -= room;
    }
}

int send_encoded() {
    write_held();
    return encoder.error;
}

}  // namespace console_internal
