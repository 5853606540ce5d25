// The web terminal layer. The page's terminal is the program's alone and always in the program's mode
// (its keys are never echoed or edited by anything else), so there are no modes to save or put back.
// No signals reach a page: Ctrl+C arrives as its byte among the keys (break_key), a resize never comes,
// and Ctrl+Z and Ctrl+\ do nothing (the system layer drops them). The wait for a key lets the page run
// meanwhile (page_wait_for_keys). The stack is watched by emscripten's stack check, whose call the
// page's library turns into the 202 stop (page_calls.js).
#include "console/terminal.hpp"

#include <emscripten/emscripten.h>

#include "console/failure.hpp"
#include "console/system.hpp"
#include "console/web/page_calls.hpp"

// Called by the page's library when the stack check finds the stack used up, with the stack pointer
// back at the top of the stack. There is no instruction address to name in a module.
extern "C" EMSCRIPTEN_KEEPALIVE void page_stack_ran_out() { stack_overflow_stop(0); }

int enter_terminal(bool, bool) { return 0; }

void restore_terminal() {}

void enter_program_mode() {}

int install_signal_handlers() {
    signal_notes.break_pending = 0;
    signal_notes.continued_pending = 0;
    signal_notes.resized_pending = 0;
    return 0;
}

// The stack check itself is emscripten's, built into the module: only the report's name is noted here.
int guard_stack() {
    prepare_stack_report();
    return 0;
}

int break_key() { return 'C' - '@'; }

// No line discipline: the control bytes come as keys.
bool signal_control_key(unsigned char) { return false; }

int wait_for_input(int fd, int timeout_ms) {
    if (signal_noted()) {
        errno = EINTR;
        return -1;
    }
    if (fd != standard_input) return 1;  // only the keyboard is ever waited for
    return page_wait_for_keys(timeout_ms);
}

// Nothing here changes the modes of the keyboard between the wait and the read.
std::ptrdiff_t read_ready_input(int fd, void* data, std::size_t count) {
    return retry_interrupted([&] { return system_calls.read(fd, data, count); });
}
