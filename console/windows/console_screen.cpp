#include "console/windows/console_screen.hpp"

#include <errno.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp866.hpp"
#include "console/windows/console_modes.hpp"

namespace windows_console {

namespace {

// Each code page 866 byte's glyph as UTF-16; byte 0 is a blank cell.
constexpr std::array<char16_t, 256> utf16_glyphs = [] {
    std::array<char16_t, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const std::int32_t code = cp866::code_point_of(static_cast<unsigned char>(b));
        table[static_cast<std::size_t>(b)] = static_cast<char16_t>(code == 0 ? u' ' : code);
    }
    return table;
}();

constexpr int output_fd = 1;

// What is held between two sends: text not yet written, and the first failure since the last send.
struct HeldText {
    char16_t units[512];
    int length = 0;
    int error = 0;
};

HeldText held;

Handle console() { return console_calls.standard_handle(output_fd); }

void note_failure() {
    if (held.error == 0) held.error = console_calls.last_error();
}

bool write_units(Handle to, const char16_t* units, int count) {
    while (count > 0) {
        int written = 0;
        if (!console_calls.write_text(to, units, count, &written) || written <= 0) return false;
        units += written;
        count -= written;
    }
    return true;
}

void flush_text() {
    const int length = held.length;
    held.length = 0;
    if (held.error == 0 && !write_units(console(), held.units, length)) note_failure();
}

void add_unit(char16_t unit) {
    if (held.length == static_cast<int>(sizeof held.units / sizeof held.units[0])) flush_text();
    held.units[held.length++] = unit;
}

// ---- The operations ------------------------------------------------------------------------------------

void show_text(const unsigned char* glyphs, int count) {
    for (int i = 0; i < count && held.error == 0; ++i) add_unit(utf16_glyphs[glyphs[i]]);
}

void carriage_return() { add_unit(u'\r'); }
void backspace() { add_unit(u'\b'); }
void bell() { add_unit(u'\a'); }

// The console's own line feed goes to the start of the next line: it is written all the same, so that
// the bottom line scrolls the window as the console scrolls it, and the cursor put back in its column.
void line_feed() {
    if (!output_in_program_mode) {
        add_unit(u'\n');
        return;
    }
    flush_text();
    if (held.error != 0) return;
    ConsoleWindow before;
    ConsoleWindow after;
    int written = 0;
    const char16_t end = u'\n';
    if (!console_calls.get_window(console(), &before) || !console_calls.write_text(console(), &end, 1, &written) ||
        !console_calls.get_window(console(), &after) ||
        !console_calls.set_cursor(console(), before.cursor_x, after.cursor_y))
        note_failure();
}

// Positions count from the window's corner, as a terminal's do.
void cursor_to(int line, int column) {
    flush_text();
    if (held.error != 0) return;
    ConsoleWindow window;
    if (!console_calls.get_window(console(), &window) ||
        !console_calls.set_cursor(console(), window.left + column - 1, window.top + line - 1))
        note_failure();
}

// Blanks the window in the colours text is written in, as a terminal's clear does.
void clear() {
    cursor_to(1, 1);
    if (held.error != 0) return;
    ConsoleWindow window;
    if (!console_calls.get_window(console(), &window)) {
        note_failure();
        return;
    }
    const int width = window.right - window.left + 1;
    for (int y = window.top; y <= window.bottom; ++y) {
        if (!console_calls.fill(console(), u' ', window.attributes, width, window.left, y)) {
            note_failure();
            return;
        }
    }
}

int send() {
    flush_text();
    const int error = held.error;
    held.error = 0;
    return error;
}

}  // namespace

const ScreenOperations console_screen = {
    .text = show_text,
    .carriage_return = carriage_return,
    .line_feed = line_feed,
    .backspace = backspace,
    .bell = bell,
    .cursor_to = cursor_to,
    .clear = clear,
    .send = send,
};

std::ptrdiff_t write_utf8_text(Handle to, const unsigned char* bytes, std::size_t count) {
    const std::string_view text(reinterpret_cast<const char*>(bytes), count);
    char16_t units[256];
    int length = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (length > static_cast<int>(sizeof units / sizeof units[0]) - 2) {
            if (!write_units(to, units, length)) {
                errno = console_calls.last_error();
                return -1;
            }
            length = 0;
        }
        int size = 0;
        const std::int32_t code = cp866::decode_utf8(text, at, size);
        at += static_cast<std::size_t>(size);
        if (code < 0) {
            units[length++] = u'\uFFFD';
        } else if (code > 0xFFFF) {
            units[length++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
            units[length++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            units[length++] = static_cast<char16_t>(code);
        }
    }
    if (!write_units(to, units, length)) {
        errno = console_calls.last_error();
        return -1;
    }
    return static_cast<std::ptrdiff_t>(count);
}

}  // namespace windows_console
