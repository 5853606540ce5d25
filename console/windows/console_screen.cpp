#include "console/windows/console_screen.hpp"

#include <errno.h>

#include <array>
#include <cstdint>
#include <string_view>

#include "console/cp866.hpp"
#include "console/windows/console_modes.hpp"

namespace console_internal::windows_console {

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

// What is held between two sends: the steps the console is to take, in order, and the text they
// write. A step of text writes `units` units of the held text from where the one before it ended.
enum class Step : unsigned char { text, line_feed, cursor_to, clear };

struct HeldStep {
    Step step;
    int line;    // of cursor_to
    int column;  // of cursor_to
    int units;   // of text
};

// Room for the text of a screen and more, and for twice as many steps as a line of text has units, so
// that the text is what fills first: the console is then written, as a terminal is, once so much text
// has been put, wherever in a statement that falls (a Ctrl+C noted meanwhile is acted on at the next
// operation, mostly in the middle of a line). One for the program (`held`).
struct HeldState {
    HeldStep steps[4096];
    int count = 0;
    char16_t text[8192];
    int length = 0;
    int error = 0;  // the first failure since the last send
};

HeldState held;

Handle console() { return console_calls.standard_handle(output_fd); }

bool write_units(Handle to, const char16_t* units, int count) {
    while (count > 0) {
        int written = 0;
        // In pieces a console surely takes whole.
        if (!console_calls.write_text(to, units, count < 512 ? count : 512, &written) || written <= 0) return false;
        units += written;
        count -= written;
    }
    return true;
}

// The console's own line feed goes to the start of the next line: it is written all the same, so that
// the bottom line scrolls the window as the console scrolls it, and the cursor put back in its column.
bool feed_line(Handle to) {
    if (!output_in_program_mode) {
        const char16_t end = u'\n';
        return write_units(to, &end, 1);
    }
    ConsoleWindow before;
    ConsoleWindow after;
    int written = 0;
    const char16_t end = u'\n';
    return console_calls.get_window(to, &before) && console_calls.write_text(to, &end, 1, &written) &&
           console_calls.get_window(to, &after) && console_calls.set_cursor(to, before.cursor_x, after.cursor_y);
}

// Positions count from the window's corner, as a terminal's do.
bool move_cursor(Handle to, int line, int column) {
    ConsoleWindow window;
    return console_calls.get_window(to, &window) &&
           console_calls.set_cursor(to, window.left + column - 1, window.top + line - 1);
}

// Homes the cursor and blanks the window in the colours text is written in, as a terminal's clear does.
bool clear_window(Handle to) {
    ConsoleWindow window;
    if (!move_cursor(to, 1, 1) || !console_calls.get_window(to, &window)) return false;
    const int width = window.right - window.left + 1;
    for (int y = window.top; y <= window.bottom; ++y)
        if (!console_calls.fill(to, u' ', window.attributes, width, window.left, y)) return false;
    return true;
}

bool take_step(Handle to, const HeldStep& step, const char16_t*& text) {
    switch (step.step) {
    case Step::text: text += step.units; return write_units(to, text - step.units, step.units);
    case Step::line_feed: return feed_line(to);
    case Step::cursor_to: return move_cursor(to, step.line, step.column);
    case Step::clear: return clear_window(to);
    }
    return true;
}

// Takes every held step; after a failure, none more.
void take_steps() {
    const Handle to = console();
    const char16_t* text = held.text;
    for (int i = 0; i < held.count && held.error == 0; ++i)
        if (!take_step(to, held.steps[i], text)) held.error = console_calls.last_error();
    held.count = 0;
    held.length = 0;
}

void hold(const HeldStep& step) {
    if (held.error != 0) return;
    if (held.count == static_cast<int>(sizeof held.steps / sizeof held.steps[0])) take_steps();
    held.steps[held.count] = step;
    ++held.count;  // once the step is whole: the stack guard's stop may come at any moment
}

void hold_unit(char16_t unit) {
    if (held.error != 0) return;
    if (held.length == static_cast<int>(sizeof held.text / sizeof held.text[0])) take_steps();
    if (held.count == 0 || held.steps[held.count - 1].step != Step::text) hold(HeldStep{Step::text, 0, 0, 0});
    held.text[held.length] = unit;
    ++held.length;
    ++held.steps[held.count - 1].units;
}

// ---- The operations ------------------------------------------------------------------------------------

void show_text(const unsigned char* glyphs, int count) {
    for (int i = 0; i < count; ++i) hold_unit(utf16_glyphs[glyphs[i]]);
}

void carriage_return() { hold_unit(u'\r'); }
void backspace() { hold_unit(u'\b'); }
void bell() { hold_unit(u'\a'); }
void line_feed() { hold(HeldStep{Step::line_feed, 0, 0, 0}); }
void cursor_to(int line, int column) { hold(HeldStep{Step::cursor_to, line, column, 0}); }
void clear() { hold(HeldStep{Step::clear, 0, 0, 0}); }

int send() {
    take_steps();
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

int console_window_size(int fd, int* columns, int* lines) {
    const Handle handle = console_calls.standard_handle(fd);
    ConsoleWindow window;
    if (handle == nullptr || !console_calls.get_window(handle, &window)) return -1;
    *columns = window.right - window.left + 1;
    *lines = window.bottom - window.top + 1;
    return 0;
}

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

}  // namespace console_internal::windows_console
