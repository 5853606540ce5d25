// write_break_key: puts Ctrl+Break into the input of the console it runs in as a key record, the way
// wine's console passes the key (the virtual key VK_CANCEL with Ctrl held, down and up) instead of
// raising its control event, for the program started after it in the same console to read. Exits 0
// once the records are written, 1 if they could not be.
#include <windows.h>

int main() {
    const HANDLE input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    if (input == INVALID_HANDLE_VALUE) return 1;
    INPUT_RECORD records[2] = {};
    for (int i = 0; i < 2; ++i) {
        records[i].EventType = KEY_EVENT;
        KEY_EVENT_RECORD& key = records[i].Event.KeyEvent;
        key.bKeyDown = i == 0 ? TRUE : FALSE;
        key.wRepeatCount = 1;
        key.wVirtualKeyCode = VK_CANCEL;
        key.wVirtualScanCode = static_cast<WORD>(MapVirtualKeyW(VK_CANCEL, MAPVK_VK_TO_VSC));
        key.uChar.UnicodeChar = 3;
        key.dwControlKeyState = LEFT_CTRL_PRESSED | ENHANCED_KEY;
    }
    DWORD written = 0;
    return WriteConsoleInputW(input, records, 2, &written) && written == 2 ? 0 : 1;
}
