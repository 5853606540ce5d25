// The Windows platform's streams and its record (console/platform.hpp), on the Win32 console and file
// calls; the terminal's entries are terminal.cpp's.
//
// To a console window the bytes the output layer sends (UTF-8 glyphs, carriage return, line feed,
// backspace, bell and its three escape sequences) become UTF-16 text through WriteConsoleW and cursor
// moves and clears through the console's own calls: a console that takes the virtual-terminal mode need
// not act on it (wine's keeps the escapes as text), and the glyphs of code page 866's control range
// exist only as Unicode. A line feed keeps the column, as on a terminal, while the console is in the
// program's mode. To a file or a pipe the bytes go unchanged, the same plain UTF-8 as on POSIX.
// Keys are read as console input records, each turned into the bytes a terminal sends for it
// (key_events.hpp). Windows error codes become the C library's error numbers.
#include "console/platform.hpp"
#include "console/windows/key_events.hpp"
#include "console/windows/windows_console.hpp"

namespace console_internal {

namespace {

// ---- Errors ---------------------------------------------------------------------------------------------

int error_number(DWORD code) {
    switch (code) {
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_INVALID_HANDLE:
    case ERROR_INVALID_FUNCTION:  // a handle that cannot be read or written at all (wine's for a closed one)
    case ERROR_ACCESS_DENIED: return EBADF;
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
    case ERROR_PIPE_NOT_CONNECTED: return EPIPE;
    case ERROR_FILE_TOO_LARGE: return EFBIG;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

std::ptrdiff_t failed(int number) {
    errno = number;
    return -1;
}

std::ptrdiff_t failed_with_last_error() { return failed(error_number(GetLastError())); }

// ---- Writing to a console window --------------------------------------------------------------------------

// What the writer holds between two writes: the output layer may send an escape sequence, or in
// principle a character, in two pieces.
struct ConsoleWriter {
    enum class State { text, escape, sequence } state = State::text;
    int parameters[2] = {};
    int parameter_count = 0;
    unsigned code = 0;  // the UTF-8 character being put together
    int needed = 0;     // its continuation bytes still to come
    wchar_t text[512];  // UTF-16 not yet written
    int length = 0;
};

ConsoleWriter writer;

bool flush_text(HANDLE console) {
    const wchar_t* text = writer.text;
    int left = writer.length;
    writer.length = 0;
    while (left > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, text, static_cast<DWORD>(left), &written, nullptr)) return false;
        if (written == 0) return false;
        text += written;
        left -= static_cast<int>(written);
    }
    return true;
}

bool add_unit(HANDLE console, wchar_t unit) {
    if (writer.length == static_cast<int>(sizeof writer.text / sizeof writer.text[0]) && !flush_text(console))
        return false;
    writer.text[writer.length++] = unit;
    return true;
}

// The console's window: its cursor positions count from the window's corner, as a terminal's do.
bool window_of(HANDLE console, CONSOLE_SCREEN_BUFFER_INFO& info) {
    return GetConsoleScreenBufferInfo(console, &info) != 0;
}

bool move_cursor(HANDLE console, int line, int column) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!window_of(console, info)) return false;
    const COORD at{static_cast<SHORT>(info.srWindow.Left + column - 1),
                   static_cast<SHORT>(info.srWindow.Top + line - 1)};
    return SetConsoleCursorPosition(console, at) != 0;
}

// Blanks the window in the colours text is written in, as a terminal's clear does.
bool clear_window(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!window_of(console, info)) return false;
    const int columns = info.srWindow.Right - info.srWindow.Left + 1;
    const DWORD width = static_cast<DWORD>(columns);
    for (SHORT line = info.srWindow.Top; line <= info.srWindow.Bottom; ++line) {
        const COORD start{info.srWindow.Left, line};
        DWORD done = 0;
        if (!FillConsoleOutputCharacterW(console, L' ', width, start, &done)) return false;
        if (!FillConsoleOutputAttribute(console, info.wAttributes, width, start, &done)) return false;
    }
    return true;
}

// A line feed keeps the column, as on a terminal: the console's own goes to the start of the next line.
// It writes the line feed all the same, so that the bottom line scrolls the window as the console
// scrolls it, then puts the cursor back in its column.
bool line_feed(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO before;
    CONSOLE_SCREEN_BUFFER_INFO after;
    if (!flush_text(console) || !window_of(console, before)) return false;
    DWORD written = 0;
    if (!WriteConsoleW(console, L"\n", 1, &written, nullptr) || !window_of(console, after)) return false;
    return SetConsoleCursorPosition(console, COORD{before.dwCursorPosition.X, after.dwCursorPosition.Y}) != 0;
}

// The final byte of an escape sequence: cursor to line;column (1;1 when left out), or clear.
bool act_on_sequence(HANDLE console, char final_byte) {
    if (!flush_text(console)) return false;
    if (final_byte == 'H') {
        const int line = writer.parameter_count > 0 && writer.parameters[0] > 0 ? writer.parameters[0] : 1;
        const int column = writer.parameter_count > 1 && writer.parameters[1] > 0 ? writer.parameters[1] : 1;
        return move_cursor(console, line, column);
    }
    if (final_byte == 'J' && writer.parameters[0] == 2) return clear_window(console);
    return true;  // the output layer sends no other
}

bool sequence_byte(HANDLE console, unsigned char byte) {
    if (byte >= '0' && byte <= '9') {
        if (writer.parameter_count == 0) writer.parameter_count = 1;
        int& parameter = writer.parameters[writer.parameter_count - 1];
        if (parameter < 10000) parameter = parameter * 10 + (byte - '0');
        return true;
    }
    if (byte == ';') {
        if (writer.parameter_count == 0) writer.parameter_count = 1;
        if (writer.parameter_count < 2) ++writer.parameter_count;
        return true;
    }
    writer.state = ConsoleWriter::State::text;
    return byte >= 0x40 && byte <= 0x7E ? act_on_sequence(console, static_cast<char>(byte)) : true;
}

bool text_byte(HANDLE console, unsigned char byte) {
    if (writer.needed > 0 && (byte & 0xC0) == 0x80) {
        writer.code = (writer.code << 6) | (byte & 0x3F);
        return --writer.needed > 0 || add_unit(console, static_cast<wchar_t>(writer.code));
    }
    writer.needed = 0;
    if (byte == 0x1B) {
        writer.state = ConsoleWriter::State::escape;
        return true;
    }
    if (byte == '\n' && console_session.output_in_program_mode) return line_feed(console);
    if (byte < 0x80) return add_unit(console, static_cast<wchar_t>(byte));
    // The glyphs are all in the Basic Multilingual Plane: two or three bytes.
    writer.needed = (byte & 0xE0) == 0xC0 ? 1 : 2;
    writer.code = byte & (writer.needed == 1 ? 0x1F : 0x0F);
    return true;
}

bool write_console_byte(HANDLE console, unsigned char byte) {
    switch (writer.state) {
    case ConsoleWriter::State::text: return text_byte(console, byte);
    case ConsoleWriter::State::escape:
        writer.state = byte == '[' ? ConsoleWriter::State::sequence : ConsoleWriter::State::text;
        writer.parameters[0] = writer.parameters[1] = 0;
        writer.parameter_count = 0;
        return true;
    case ConsoleWriter::State::sequence: return sequence_byte(console, byte);
    }
    return true;
}

std::ptrdiff_t write_console(HANDLE console, const unsigned char* bytes, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (!write_console_byte(console, bytes[i])) return failed_with_last_error();
    if (!flush_text(console)) return failed_with_last_error();
    return static_cast<std::ptrdiff_t>(count);
}

// ---- Reading keys from a console window ----------------------------------------------------------------------

// Takes the records waiting, as many as surely fit in `count` bytes; a window that changed its size is
// noted as a resize signal would be. No record waiting, or none that types anything: EAGAIN, so that the
// input layer waits again.
std::ptrdiff_t read_console(HANDLE console, unsigned char* data, std::size_t count) {
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(console, &waiting)) return failed_with_last_error();
    INPUT_RECORD records[16];
    DWORD room = static_cast<DWORD>(count / windows_keys::key_bytes_max);
    if (room > 16) room = 16;
    if (waiting == 0 || room == 0) return failed(EAGAIN);
    DWORD got = 0;
    if (!ReadConsoleInputW(console, records, room < waiting ? room : waiting, &got)) return failed_with_last_error();
    std::size_t length = 0;
    for (DWORD i = 0; i < got; ++i) {
        if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) signal_notes.resized_pending = 1;
        if (records[i].EventType != KEY_EVENT) continue;
        const KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        const windows_keys::KeyEvent event{key.bKeyDown != 0, key.wVirtualKeyCode, key.wVirtualScanCode,
                                           static_cast<char16_t>(key.uChar.UnicodeChar), key.dwControlKeyState};
        const windows_keys::KeyBytes bytes = windows_keys::key_event_bytes(event);
        // A key held down comes once with a count; only as often as the room allows.
        for (int repeat = 0; repeat < (key.wRepeatCount > 0 ? key.wRepeatCount : 1); ++repeat) {
            if (length + static_cast<std::size_t>(bytes.count) > count) break;
            for (int b = 0; b < bytes.count; ++b) data[length++] = static_cast<unsigned char>(bytes.bytes[b]);
        }
    }
    return length > 0 ? static_cast<std::ptrdiff_t>(length) : failed(EAGAIN);
}

// ---- The seam ---------------------------------------------------------------------------------------------

std::ptrdiff_t read_handle(int fd, void* data, std::size_t count) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr) return failed(EBADF);
    if (is_console(handle)) return read_console(handle, static_cast<unsigned char*>(data), count);
    DWORD got = 0;
    if (ReadFile(handle, data, static_cast<DWORD>(count), &got, nullptr)) return static_cast<std::ptrdiff_t>(got);
    const DWORD code = GetLastError();
    // A pipe whose writer has gone has ended, as on POSIX.
    if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;
    return failed(error_number(code));
}

std::ptrdiff_t write_handle(int fd, const void* data, std::size_t count) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr) return failed(EBADF);
    if (is_console(handle)) return write_console(handle, static_cast<const unsigned char*>(data), count);
    DWORD written = 0;
    if (!WriteFile(handle, data, static_cast<DWORD>(count), &written, nullptr)) return failed_with_last_error();
    return static_cast<std::ptrdiff_t>(written);
}

// Writes to files, pipes and consoles block until done: nothing to wait for.
int writes_wait_by_themselves(int) { return 0; }

int is_console_stream(int fd) {
    const HANDLE handle = standard_handle(fd);
    return handle != nullptr && is_console(handle) ? 1 : 0;
}

int handle_is_open(int fd) {
    const HANDLE handle = standard_handle(fd);
    SetLastError(NO_ERROR);
    if (handle == nullptr || (GetFileType(handle) == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR)) {
        errno = EBADF;
        return 0;
    }
    return 1;
}

int flush_console_input(int fd) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr || !FlushConsoleInputBuffer(handle)) return static_cast<int>(failed_with_last_error());
    return 0;
}

int console_window_size(int fd, int* columns, int* lines) {
    const HANDLE handle = standard_handle(fd);
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (handle == nullptr || !GetConsoleScreenBufferInfo(handle, &info)) return -1;
    *columns = info.srWindow.Right - info.srWindow.Left + 1;
    *lines = info.srWindow.Bottom - info.srWindow.Top + 1;
    return 0;
}

std::uintptr_t module_address() { return reinterpret_cast<std::uintptr_t>(GetModuleHandleW(nullptr)); }

// The program file's name, in UTF-8, without its folder.
const char* module_file_name() {
    static char name[MAX_PATH * 3] = "program";
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return name;
    DWORD start = length;
    while (start > 0 && path[start - 1] != L'\\' && path[start - 1] != L'/') --start;
    const int size = WideCharToMultiByte(CP_UTF8, 0, path + start, static_cast<int>(length - start), name,
                                         static_cast<int>(sizeof name) - 1, nullptr, nullptr);
    name[size > 0 ? size : 0] = 0;
    return name;
}

// Ends at once with `status`. TerminateProcess rather than ExitProcess: the stack report ends from an
// exception handler, where ExitProcess does not keep the status, and nothing is left to be flushed.
void exit_process(int status) {
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
    ExitProcess(static_cast<UINT>(status));
}

}  // namespace

HANDLE standard_handle(int fd) {
    const DWORD which = fd == standard_input    ? STD_INPUT_HANDLE
                        : fd == standard_output ? STD_OUTPUT_HANDLE
                                                : STD_ERROR_HANDLE;
    const HANDLE handle = GetStdHandle(which);
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
}

bool is_console(HANDLE handle) {
    DWORD mode = 0;
    return GetConsoleMode(handle, &mode) != 0;
}

const Platform native_platform = {.read = read_handle,
                                  .write = write_handle,
                                  .wait_for_room = writes_wait_by_themselves,
                                  .is_terminal = is_console_stream,
                                  .is_open = handle_is_open,
                                  .discard_input = flush_console_input,
                                  .window_size = console_window_size,
                                  .load_address = module_address,
                                  .program_name = module_file_name,
                                  .exit = exit_process,
                                  .enter_terminal = windows_terminal::enter_terminal,
                                  .restore_terminal = windows_terminal::restore_terminal,
                                  .enter_program_mode = windows_terminal::enter_program_mode,
                                  .answer_signals = windows_terminal::answer_signals,
                                  .guard_stack = windows_terminal::guard_stack,
                                  .break_key = windows_terminal::break_key,
                                  .signal_control_key = windows_terminal::signal_control_key,
                                  .hold_signals = windows_terminal::hold_signals,
                                  .let_signals = windows_terminal::let_signals,
                                  .wait_for_input = windows_terminal::wait_for_input,
                                  .host = {}};

}  // namespace console_internal
