// console_calls.hpp: the Win32 console calls the Windows platform makes to show the screen, to set the
// console's modes and code pages and to drop its unread keys, as one record of plain function pointers:
// the Windows files' own table, which no shared file sees.
//
// Free of windows.h, like key_events.hpp: the Windows edition fills the record with the real calls
// (console_calls.cpp), and a test on any system puts a stand-in in its place that keeps a console's
// cells, cursor, modes and code pages in memory and notes what it was asked. A handle is the console's
// HANDLE; a call that fails returns false, and `last_error` then gives the C library's error number
// for it.
#pragma once

#include <cstdint>

namespace console_internal::windows_console {

using Handle = void*;

// What GetConsoleScreenBufferInfo tells of a console: its window, in the cells of its buffer (Right and
// Bottom included), the cursor's cell and the colours text is written in.
struct ConsoleWindow {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int cursor_x = 0;
    int cursor_y = 0;
    std::uint16_t attributes = 0;
};

struct ConsoleCalls {
    Handle (*standard_handle)(int fd);  // of descriptor 0, 1 or 2; null where it is not open
    bool (*write_text)(Handle console, const char16_t* text, int count, int* written);  // WriteConsoleW
    bool (*get_window)(Handle console, ConsoleWindow* window);                          // GetConsoleScreenBufferInfo
    bool (*set_cursor)(Handle console, int x, int y);                                   // SetConsoleCursorPosition
    // `count` cells from (x, y) on set to `character` in `attributes` (FillConsoleOutputCharacterW and
    // FillConsoleOutputAttribute).
    bool (*fill)(Handle console, char16_t character, std::uint16_t attributes, int count, int x, int y);
    bool (*get_mode)(Handle console, std::uint32_t* mode);  // GetConsoleMode
    bool (*set_mode)(Handle console, std::uint32_t mode);   // SetConsoleMode
    unsigned (*input_code_page)();                          // GetConsoleCP
    unsigned (*output_code_page)();                         // GetConsoleOutputCP
    bool (*set_input_code_page)(unsigned code_page);        // SetConsoleCP
    bool (*set_output_code_page)(unsigned code_page);       // SetConsoleOutputCP
    bool (*discard_input)(Handle console);                  // FlushConsoleInputBuffer
    int (*last_error)();                                    // the last failure's error number (EIO when unknown)
};

// The console's modes as the program sets them, with the values Windows documents for them.
inline constexpr std::uint32_t enable_processed_input = 0x0001;
inline constexpr std::uint32_t enable_window_input = 0x0008;
inline constexpr std::uint32_t enable_quick_edit_mode = 0x0040;
inline constexpr std::uint32_t enable_extended_flags = 0x0080;
inline constexpr std::uint32_t enable_processed_output = 0x0001;

// The real calls, and the record the Windows layer calls through (the real ones unless a test put a
// stand-in in place), both constant-initialised (console_calls.cpp).
extern const ConsoleCalls native_console_calls;
extern ConsoleCalls console_calls;

}  // namespace console_internal::windows_console
