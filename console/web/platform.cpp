// The web platform (console/platform.hpp): the program runs in a page whose terminal (xterm.js) is its
// standard output and error and whose keys are its standard input, through the page's calls
// (page_calls.hpp). The window is always 80 by 25; the keyboard never ends.
//
// The page's terminal is the program's alone and always in the program's mode (its keys are never
// echoed or edited by anything else), so there are no modes to save or put back. No signals reach a
// page: Ctrl+C arrives as its byte among the keys (break_key), a resize never comes, and what only a
// terminal's signals do (Ctrl+Z, Ctrl+\) the input layer drops. The wait for a key lets the page run
// meanwhile (page_wait_for_keys). The stack is watched by emscripten's stack check, whose call the
// page's library turns into the 202 stop (page_calls.js).
#include "console/platform.hpp"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <new>

#include "console/failure.hpp"
#include "console/terminal_encoder.hpp"
#include "console/web/page_calls.hpp"
#include "console/web/program_name.hpp"

namespace {
const char* program_name_noted = "program";  // set by the entry that starts a program
}  // namespace

namespace console_internal {

namespace {

constexpr int page_columns = 80;
constexpr int page_lines = 25;

bool is_standard(int fd) { return fd == standard_input || fd == standard_output || fd == standard_error; }

std::ptrdiff_t read_keys(int fd, void* data, std::size_t count) {
    if (fd != standard_input) {
        errno = EBADF;
        return -1;
    }
    const int room = count < 4096 ? static_cast<int>(count) : 4096;
    const int taken = page_take_keys(data, room);
    if (taken == 0) {
        // Nothing to read yet is not the end of the keyboard, which a page never has.
        errno = EAGAIN;
        return -1;
    }
    return taken;
}

std::ptrdiff_t write_to_page(int fd, const void* data, std::size_t count) {
    if (fd != standard_output && fd != standard_error) {
        errno = EBADF;
        return -1;
    }
    page_write(fd, data, count);
    return static_cast<std::ptrdiff_t>(count);
}

int page_has_room(int) { return 0; }  // the page takes every write whole

int standard_is_terminal(int fd) { return is_standard(fd) ? 1 : 0; }

int standard_is_open(int fd) {
    if (is_standard(fd)) return 1;
    errno = EBADF;
    return 0;
}

int discard_page_keys(int) {
    page_discard_keys();
    return 0;
}

int page_window_size(int, int* columns, int* lines) {
    *columns = page_columns;
    *lines = page_lines;
    return 0;
}

std::uintptr_t no_load_address() { return 0; }  // a module's code has no address to offset from

const char* noted_program_name() { return program_name_noted; }

void end_in_page(int status) { page_end(status); }

int enter_terminal(bool, bool) { return 0; }

void nothing_to_do() {}

int no_signals() { return 0; }

// The stack check itself is emscripten's, built into the module.
int guard_stack() { return 0; }

int break_key() { return 'C' - '@'; }

// No line discipline: the control bytes come as keys.
bool no_signal_control_key(unsigned char) { return false; }

int wait_for_input(int fd, int timeout_ms) {
    if (fd != standard_input) return 1;  // only the keyboard is ever waited for
    return page_wait_for_keys(timeout_ms);
}

}  // namespace

constexpr Platform native_platform = {
    .read = read_keys,
    .read_key_events = nullptr,  // keys come as a terminal's bytes
    .write = write_to_page,
    .wait_for_room = page_has_room,
    .is_terminal = standard_is_terminal,
    .is_open = standard_is_open,
    .discard_input = discard_page_keys,
    .window_size = page_window_size,
    .screen = &terminal_encoder,  // a terminal (xterm.js in the page) takes the terminal encoder's bytes
    .enter_terminal = enter_terminal,
    .restore_terminal = nothing_to_do,
    .enter_program_mode = nothing_to_do,
    .answer_signals = no_signals,
    .break_key = break_key,
    .signal_control_key = no_signal_control_key,
    .hold_signals = nothing_to_do,  // nothing changes the keyboard's modes between a wait and a read
    .let_signals = nothing_to_do,
    .wait_for_input = wait_for_input,
    .guard_stack = guard_stack,
    .load_address = no_load_address,
    .program_name = noted_program_name,
    .exit = end_in_page,
};

// The record in use, constant-initialised from the platform's (platform.hpp).
constinit Platform platform = native_platform;

}  // namespace console_internal

// Where exceptions are not caught (emscripten's default, the page's module), the library's nothrow
// allocation ends the program when memory runs out instead of returning null. new_node asks for its
// nodes so and must be told "no memory" to stop with error 203 as everywhere else: this allocation
// returns null then.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }

// Called by the page's library when the stack check finds the stack used up, with the stack pointer
// back at the top of the stack. There is no instruction address to name in a module.
extern "C" EMSCRIPTEN_KEEPALIVE void page_stack_ran_out() { console_internal::stack_overflow_stop(0); }

void set_web_program_name(const char* name) { program_name_noted = name; }
