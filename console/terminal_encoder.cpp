// The terminal encoder: the screen operations (screen_operations.hpp) as the bytes a terminal takes,
// for POSIX terminals and the page, into the output layer's buffer. The one place the console writes
// the terminal's language (the Windows console's keys come as key codes, not as sequences): glyphs as
// UTF-8, carriage return, line feed, backspace and bell as themselves, and three sequences of ECMA-48
// (cursor home `ESC [ H`, erase the display `ESC [ 2 J`, cursor position `ESC [ line ; column H`).
#include <string_view>

#include "console/decimal.hpp"
#include "console/output.hpp"
#include "console/screen_operations.hpp"

namespace console_internal {

namespace {

void encode(std::string_view bytes) { buffer_bytes(bytes.data(), static_cast<int>(bytes.size())); }

void encode_number(int value) {
    char digits[decimal_room];
    buffer_bytes(digits, format_decimal(value, 0, digits));
}

void encode_text(const unsigned char* glyphs, int count) { buffer_glyphs(glyphs, count); }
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

int encode_send() { return write_buffered(); }

}  // namespace

const ScreenOperations terminal_encoder = {
    .text = encode_text,
    .carriage_return = encode_carriage_return,
    .line_feed = encode_line_feed,
    .backspace = encode_backspace,
    .bell = encode_bell,
    .cursor_to = encode_cursor_to,
    .clear = encode_clear,
    .send = encode_send,
};

}  // namespace console_internal
