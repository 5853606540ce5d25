// The Windows platform's streams and its record (console/platform.hpp), on the Win32 console and file
// calls; the entries of the console's events, the wait for keys and the stack guard are events.cpp's.
//
// The screen of a console window is not written through here: the output layer's screen operations are
// the console's own calls (console_screen.hpp). What is written to a console here (a failure report)
// is UTF-8 text, written as UTF-16 as it is. To a file or a pipe the bytes go unchanged, the same
// plain UTF-8 as on POSIX.
// A console's keys are read as its input records, each key event as its codes (console_input.cpp). Windows
// error codes become the C library's error numbers.
#include <cstdint>

#include "console/platform.hpp"
#include "console/windows/console_calls.hpp"
#include "console/windows/console_modes.hpp"
#include "console/windows/console_screen.hpp"
#include "console/windows/key_events.hpp"
#include "console/windows/windows_console.hpp"

namespace console_internal {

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

namespace {

std::ptrdiff_t failed(int number) {
    errno = number;
    return -1;
}

std::ptrdiff_t failed_with_last_error() { return failed(error_number(GetLastError())); }

// ---- The seam ---------------------------------------------------------------------------------------------

std::ptrdiff_t read_handle(int fd, void* data, std::size_t count) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr) return failed(EBADF);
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
    if (is_console(handle))
        return windows_console::write_utf8_text(handle, static_cast<const unsigned char*>(data), count);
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
// Ended so, the process does not come back from the call; ExitProcess after it is for a call that
// failed all the same, since this entry must never return.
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
    std::uint32_t mode = 0;
    return windows_console::console_calls.get_mode(handle, &mode);
}

constexpr Platform native_platform = {
    .read = read_handle,
    .read_key_events = read_console_keys,
    .write = write_handle,
    .wait_for_room = writes_wait_by_themselves,
    .is_terminal = is_console_stream,
    .is_open = handle_is_open,
    .discard_input = flush_console_input,
    .window_size = windows_console::console_window_size,
    .screen = &windows_console::console_screen,  // a console takes the screen operations by its own calls
    .enter_terminal = windows_console::enter_console_modes,
    .restore_terminal = windows_console::give_back_console_modes,
    .enter_program_mode = windows_events::enter_program_mode,
    .answer_signals = windows_events::answer_signals,
    .break_key = windows_events::break_key,
    .signal_control_key = windows_events::signal_control_key,
    .hold_signals = windows_events::hold_signals,
    .let_signals = windows_events::let_signals,
    .wait_for_input = windows_events::wait_for_input,
    .guard_stack = windows_events::guard_stack,
    .load_address = module_address,
    .program_name = module_file_name,
    .exit = exit_process,
};

// The record in use, constant-initialised from the platform's (platform.hpp).
constinit Platform platform = native_platform;

}  // namespace console_internal
