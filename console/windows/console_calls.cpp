// The Win32 side of console_calls.hpp.
#include "console/windows/console_calls.hpp"

#include <errno.h>

#include "console/windows/windows_console.hpp"

namespace console_internal::windows_console {

// get_mode and set_mode pass mode bits through untranslated, so the project's own constants must
// equal the Win32 ones. A difference stops the build here.
static_assert(enable_processed_input == ENABLE_PROCESSED_INPUT && enable_window_input == ENABLE_WINDOW_INPUT &&
              enable_quick_edit_mode == ENABLE_QUICK_EDIT_MODE && enable_extended_flags == ENABLE_EXTENDED_FLAGS &&
              enable_processed_output == ENABLE_PROCESSED_OUTPUT);
// write_text reinterprets char16_t text as wchar_t, which needs units of equal size.
static_assert(sizeof(char16_t) == sizeof(wchar_t));

namespace {

Handle handle_of(int fd) { return standard_handle(fd); }

// `count` and `written` are in UTF-16 units, so a surrogate pair counts as two. `written` is set
// on failure too, from a count that starts at 0.
bool write_text(Handle console, const char16_t* text, int count, int* written) {
    DWORD done = 0;
    const BOOL ok =
        WriteConsoleW(console, reinterpret_cast<const wchar_t*>(text), static_cast<DWORD>(count), &done, nullptr);
    *written = static_cast<int>(done);
    return ok != 0;
}

// On failure `window` is left untouched. Right and Bottom are inclusive: a window 80 columns wide
// with Left 0 has Right 79. The cursor's position is in cells of the screen buffer, not relative
// to the window.
bool get_window(Handle console, ConsoleWindow* window) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info)) return false;
    *window = ConsoleWindow{info.srWindow.Left,      info.srWindow.Top,       info.srWindow.Right, info.srWindow.Bottom,
                            info.dwCursorPosition.X, info.dwCursorPosition.Y, info.wAttributes};
    return true;
}

// COORD holds 16-bit values, so x and y must fit a SHORT.
bool set_cursor(Handle console, int x, int y) {
    return SetConsoleCursorPosition(console, COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}) != 0;
}

bool fill(Handle console, char16_t character, std::uint16_t attributes, int count, int x, int y) {
    const COORD start{static_cast<SHORT>(x), static_cast<SHORT>(y)};
    DWORD done = 0;
    // Characters go first, and && skips the attributes if that fails; a failure of the second call
    // leaves the characters already changed.
    return FillConsoleOutputCharacterW(console, static_cast<wchar_t>(character), static_cast<DWORD>(count), start,
                                       &done) != 0 &&
           FillConsoleOutputAttribute(console, attributes, static_cast<DWORD>(count), start, &done) != 0;
}

bool get_mode(Handle console, std::uint32_t* mode) {
    // The Win32 call needs a DWORD to write to, a different type from std::uint32_t, and `mode`
    // changes only on success.
    DWORD value = 0;
    if (!GetConsoleMode(console, &value)) return false;
    *mode = value;
    return true;
}

// This replaces the whole mode, so changing one flag means starting from get_mode's value.
bool set_mode(Handle console, std::uint32_t mode) { return SetConsoleMode(console, mode) != 0; }
unsigned input_code_page() { return GetConsoleCP(); }
unsigned output_code_page() { return GetConsoleOutputCP(); }
bool set_input_code_page(unsigned code_page) { return SetConsoleCP(code_page) != 0; }
bool set_output_code_page(unsigned code_page) { return SetConsoleOutputCP(code_page) != 0; }
bool discard_input(Handle console) { return FlushConsoleInputBuffer(console) != 0; }
// Ask right after the failed call, since a later Win32 call may replace the thread's last error.
int last_error() { return error_number(GetLastError()); }

}  // namespace

constexpr ConsoleCalls native_console_calls = {
    .standard_handle = handle_of,
    .write_text = write_text,
    .get_window = get_window,
    .set_cursor = set_cursor,
    .fill = fill,
    .get_mode = get_mode,
    .set_mode = set_mode,
    .input_code_page = input_code_page,
    .output_code_page = output_code_page,
    .set_input_code_page = set_input_code_page,
    .set_output_code_page = set_output_code_page,
    .discard_input = discard_input,
    .last_error = last_error,
};

// A changeable copy, ready before any dynamic initialisation runs; the native table itself stays
// constant.
constinit ConsoleCalls console_calls = native_console_calls;

}  // namespace console_internal::windows_console
