// Reading keys from a console window: its input records, each key event as its codes (key_events.hpp),
// for the platform record's read_key_events.
#include <errno.h>

#include "console/platform.hpp"
#include "console/windows/key_events.hpp"
#include "console/windows/windows_console.hpp"

namespace console_internal {

namespace {

int failed(int number) {
    errno = number;
    return -1;
}

// The codes of `record`, as many times as the key repeats while `keys` has room; the number put.
int put_key(const KEY_EVENT_RECORD& record, KeyPress* keys, int room) {
    const KeyEvent event{record.bKeyDown != 0, record.wVirtualKeyCode, record.wVirtualScanCode,
                         static_cast<char16_t>(record.uChar.UnicodeChar), record.dwControlKeyState};
    const KeyPress key = key_event_codes(event);
    if (key.count == 0 && key.control == 0) return 0;
    // A key held down comes once with a count; only as often as the room allows.
    const int repeats = record.wRepeatCount > 0 ? record.wRepeatCount : 1;
    int put = 0;
    while (put < repeats && put < room) keys[put++] = key;
    return put;
}

}  // namespace

// Takes the records waiting, no more than `count`. No record waiting, or none that types anything:
// EAGAIN, so that the input layer waits again.
int read_console_keys(int fd, KeyPress* keys, int count) {
    const HANDLE console = standard_handle(fd);
    if (console == nullptr) return failed(EBADF);
    DWORD waiting = 0;
    if (!GetNumberOfConsoleInputEvents(console, &waiting)) return failed(error_number(GetLastError()));
    INPUT_RECORD records[16];
    const DWORD room = count < 16 ? static_cast<DWORD>(count) : 16;
    if (waiting == 0 || room == 0) return failed(EAGAIN);
    DWORD got = 0;
    if (!ReadConsoleInputW(console, records, room < waiting ? room : waiting, &got))
        return failed(error_number(GetLastError()));
    int put = 0;
    for (DWORD i = 0; i < got; ++i) {
        if (records[i].EventType == WINDOW_BUFFER_SIZE_EVENT) signal_notes.resized_pending = 1;
        if (records[i].EventType == KEY_EVENT) put += put_key(records[i].Event.KeyEvent, keys + put, count - put);
    }
    return put > 0 ? put : failed(EAGAIN);
}

}  // namespace console_internal
