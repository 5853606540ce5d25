// The Windows platform's events: Ctrl+C and Ctrl+Break through a console control handler, the wait
// for keys beside them, the exceptions (a stack that runs out, whose report is written on a stack of
// its own, and a crash), and the program's modes put back after a stop.
//
// The modes and code pages found at start (console_modes.hpp) are saved once and put back on every way
// out: the normal end, a failure stop, Ctrl+C and Ctrl+Break, the window closed, a crash. The control
// handler runs on a thread of its own: it only notes Ctrl+C and wakes the wait, and the console's next
// operation does the stop.
#include "console/failure.hpp"
#include "console/platform.hpp"
#include "console/windows/console_modes.hpp"
#include "console/windows/windows_console.hpp"

namespace console_internal {

namespace {

// What the console's events share while the program runs, one for the program (`events`).
struct EventsState {
    // Set by the control handler after it has noted Ctrl+C or Ctrl+Break; the wait for input waits on
    // it beside the keyboard. Null until answer_signals has made it, then the same event to the end.
    HANDLE break_event = nullptr;
};

EventsState events;

constexpr ULONG stack_left_for_the_report = 64 * 1024;
constexpr SIZE_T reporter_stack_size = SIZE_T{256} * 1024;

// The stack's report is written on a stack of its own, a fiber's made at start, to which the fault's
// handler switches: the handler runs on what the stack guarantee left of the stack that ran out, which
// wine cuts to about 10 KB, too little for a console's write. A fiber is the program's own thread on
// another stack, so nothing else runs beside the program: a thread made for the report would be one
// more for the system to end at every exit (wine's ending of such a thread, blocked in a wait, could
// change the exit status of a Ctrl+C to 1).
struct StackReporterState {
    void* fiber = nullptr;           // the reporter; null where it could not be made, and the handler reports
    DWORD program_thread = 0;        // the thread that was made a fiber, the only one that may switch to it
    std::uintptr_t instruction = 0;  // the instruction that found the stack used up
    bool switched = false;           // the handler has gone to the reporter: a second overflow is its own
};

StackReporterState stack_reporter;

VOID WINAPI report_stack_overflow(void*) { stack_overflow_stop(stack_reporter.instruction); }

// Made before the handler goes in; without it the handler reports on what stack it has.
void make_stack_reporter() {
    if (ConvertThreadToFiber(nullptr) == nullptr) return;
    stack_reporter.program_thread = GetCurrentThreadId();
    stack_reporter.fiber = CreateFiber(reporter_stack_size, report_stack_overflow, nullptr);
}

BOOL WINAPI on_control(DWORD event) {
    if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) {
        signal_notes.break_pending = 1;
        if (events.break_event != nullptr) SetEvent(events.break_event);
        return TRUE;
    }
    // The window is closing, or the session ending: the process ends when this returns.
    windows_console::give_back_console_modes();
    return FALSE;
}

// Running out of stack is the 202 stop, made on the reporter's stack when the program's thread ran
// out; the vectored handler runs on the room the stack guarantee kept.
LONG CALLBACK on_exception(EXCEPTION_POINTERS* exception) {
    if (exception->ExceptionRecord->ExceptionCode != EXCEPTION_STACK_OVERFLOW) return EXCEPTION_CONTINUE_SEARCH;
    const auto instruction = reinterpret_cast<std::uintptr_t>(exception->ExceptionRecord->ExceptionAddress);
    if (stack_reporter.fiber != nullptr && GetCurrentThreadId() == stack_reporter.program_thread &&
        !stack_reporter.switched) {
        stack_reporter.instruction = instruction;
        stack_reporter.switched = true;
        SwitchToFiber(stack_reporter.fiber);  // never comes back: the reporter ends the process
    }
    stack_overflow_stop(instruction);
}

// Any other fault ends the program as Windows ends it, with the console given back first.
LONG WINAPI on_crash(EXCEPTION_POINTERS*) {
    windows_console::give_back_console_modes();
    return EXCEPTION_CONTINUE_SEARCH;
}

// Waits for a pipe to hold something or to end; files and devices are always ready.
int wait_for_stream(HANDLE handle, int timeout_ms) {
    if (GetFileType(handle) != FILE_TYPE_PIPE) return 1;
    DWORD waited = 0;
    for (;;) {
        DWORD available = 0;
        if (!PeekNamedPipe(handle, nullptr, 0, nullptr, &available, nullptr) || available > 0) return 1;
        if (timeout_ms >= 0 && waited >= static_cast<DWORD>(timeout_ms)) return 0;
        // A pipe cannot be waited on with the break event: it is looked at every few milliseconds.
        if (WaitForSingleObject(events.break_event, 5) == WAIT_OBJECT_0 || signal_noted()) {
            errno = EINTR;
            return -1;
        }
        waited += 5;
    }
}

}  // namespace

namespace windows_events {

// ---- Modes ------------------------------------------------------------------------------------------------

// The modes and code pages are set through the console calls (console_modes.hpp): entering and giving
// them back are the record's entries themselves. The program's modes go back in only after a stop,
// which a console never makes, so a refusal there is not reported.
void enter_program_mode() { static_cast<void>(windows_console::enter_program_modes()); }

// ---- Console events ----------------------------------------------------------------------------------------

int answer_signals() {
    if (events.break_event == nullptr) events.break_event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    if (events.break_event == nullptr) return ENOMEM;
    // Without a console there is no Ctrl+C to answer, and nothing to stop the program for.
    SetConsoleCtrlHandler(on_control, TRUE);
    SetUnhandledExceptionFilter(on_crash);
    return 0;
}

// The console signals Ctrl+C (processed input): it never comes as a key.
int break_key() { return 0; }

// Processed input makes Ctrl+C the control event; Ctrl+Z and Ctrl+\ come as keys.
bool signal_control_key(unsigned char control) {
    if (control != 'C' - '@' || !windows_console::input_modes_saved()) return false;
    signal_notes.break_pending = 1;
    return true;
}

// The control handler notes Ctrl+C before it sets the event, so a note missed by the look before the
// wait still ends the wait.
int wait_for_input(int fd, int timeout_ms) {
    const HANDLE handle = standard_handle(fd);
    if (handle == nullptr) {
        errno = EBADF;
        return -1;
    }
    if (!is_console(handle)) return wait_for_stream(handle, timeout_ms);
    const HANDLE waited[2] = {handle, events.break_event};
    const DWORD result =
        WaitForMultipleObjects(2, waited, FALSE, timeout_ms < 0 ? INFINITE : static_cast<DWORD>(timeout_ms));
    if (result == WAIT_OBJECT_0) return 1;
    if (result == WAIT_TIMEOUT) return 0;
    if (result == WAIT_OBJECT_0 + 1) {
        errno = EINTR;
        return -1;
    }
    errno = EIO;
    return -1;
}

// Nothing here changes the modes of the keyboard between a wait and a read: no signals to hold off.
void hold_signals() {}

void let_signals() {}

// ---- Stack guard --------------------------------------------------------------------------------------------

int guard_stack() {
    ULONG guarantee = stack_left_for_the_report;
    if (!SetThreadStackGuarantee(&guarantee)) return ENOMEM;
    make_stack_reporter();
    if (AddVectoredExceptionHandler(1, on_exception) == nullptr) return ENOMEM;
    return 0;
}

}  // namespace windows_events

}  // namespace console_internal
