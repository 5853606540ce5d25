// The console's public operations, put together from its layers: the platform (platform.hpp), output
// (output.hpp), the failure stop (failure.hpp) and input (input.hpp). What the signal handlers noted is
// acted on here, at the start of every operation.
#include "console/console.hpp"

#include <errno.h>

#include "console/decimal.hpp"
#include "console/failure.hpp"
#include "console/input.hpp"
#include "console/line_editor.hpp"
#include "console/output.hpp"
#include "console/platform.hpp"

using namespace console_internal;

namespace {

// The line wait_enter is reading, while it reads one; one for the program (`typed_line`).
struct TypedLineState {
    LineEditor editor;
    bool open = false;
};

TypedLineState typed_line;

// Shows one key's change to the typed line. To a pipe or a file, which cannot take back what it was
// sent, the line is shown once it is finished.
void show_line_change(const LineEditor& editor, const LineChange& change) {
    if (output.kind == OutputKind::plain) {
        if (change.kind != LineChangeKind::finished) return;
        put_field(0, editor.text, editor.length);
        put_byte(13);
        put_byte(10);
        return;
    }
    switch (change.kind) {
    case LineChangeKind::nothing: break;
    case LineChangeKind::shown: put_byte(change.character); break;
    case LineChangeKind::erased:
        for (int i = 0; i < change.erased; ++i) put_erase_before_cursor();
        break;
    case LineChangeKind::finished:
        put_byte(13);
        put_byte(10);
        break;
    }
}

// Shows the line being typed as it stands, where it is not shown yet (before "^C" to a pipe or file).
void show_unfinished_line() {
    if (!typed_line.open || output.kind != OutputKind::plain) return;
    put_field(0, typed_line.editor.text, typed_line.editor.length);
}

// Ctrl+C: waiting keys are discarded, "^C" and a line end written, the program ends with status 255.
// The keys the terminal holds are dropped, so that no shell reads them after the program; those decoded
// and not read end with the program.
[[noreturn]] void act_on_break() {
    signal_notes.break_pending = 0;
    if (input.kind == InputKind::terminal) platform.discard_input(standard_input);
    show_unfinished_line();
    put_byte('^');
    put_byte('C');
    put_byte(13);
    put_byte(10);
    send_for_stop();
    restore_and_exit(255);
}

// After a stop, and after every change of the window's size whatever the sizes, the screen is put
// back in the window as it is now: a terminal may drop, cut or reflow what it shows on any change
// (GNU screen and urxvt blank the window as it shrinks), and two changes that come before one look
// (a shrink and a grow back) leave a size that tells nothing of them. Once a redraw is out the size is
// looked at again: a window that changed while the redraw was on its way gets one made for its size.
void redraw_after(bool continued, bool resized) {
    if (output.kind != OutputKind::terminal || (!continued && !resized)) return;
    int width = output.screen.width;
    int height = output.screen.height;
    platform.window_size(standard_output, &width, &height);
    for (;;) {
        redraw(width, height);
        send_before_wait();
        const int drawn_width = width;
        const int drawn_height = height;
        platform.window_size(standard_output, &width, &height);
        if (output_failure() != 0 || (width == drawn_width && height == drawn_height)) return;
    }
}

[[gnu::noinline]] void act_on_signals() {
    if (signal_notes.break_pending) act_on_break();
    const bool continued = signal_notes.continued_pending != 0;
    const bool resized = signal_notes.resized_pending != 0;
    signal_notes.continued_pending = 0;
    signal_notes.resized_pending = 0;
    if (continued) platform.enter_program_mode();
    redraw_after(continued, resized);
}

// What every console operation does first. Cheap enough to be inlined into every operation.
inline void operation_begins() {
    if (signal_noted()) act_on_signals();
}

// The next key code; false when no key can come any more.
bool next_code(unsigned char& code, CodePlace where) {
    while (queue_empty(input.keys)) {
        operation_begins();
        if (!read_input(where)) return false;
    }
    code = pop_code(input.keys);
    return true;
}

// What every wait for a key or a line does first: what is held goes out, and a failed write stops the
// program at `where`. To a pipe or a file the cursor's line stays back until it is finished.
void wait_begins(CodePlace where) {
    if (send_before_wait() != 0) run_error(output.write_error, where);
}

InputKind input_kind(int& closed_error) {
    closed_error = 0;
    if (platform.is_open(standard_input) == 0) {
        closed_error = errno;
        return InputKind::closed;
    }
    return platform.is_terminal(standard_input) == 1 ? InputKind::terminal : InputKind::stream;
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------------

// A function of its own in every build, whose instructions the benchmark counts.
[[gnu::noinline]] void start_console(CodePlace where) {
    // The stack guard first, before any other work of the start, so that a stack that runs out
    // anywhere after it ends in the 202 report; then what the report names.
    if (const int error = platform.guard_stack(); error != 0) run_error(error, where);
    prepare_stack_report();
    const bool output_terminal = platform.is_terminal(standard_output) == 1;
    int closed_error = 0;
    const InputKind kind = input_kind(closed_error);
    int width = 80;
    int height = 25;
    if (output_terminal) platform.window_size(standard_output, &width, &height);
    start_output(output_terminal ? OutputKind::terminal : OutputKind::plain, width, height);
    start_input(kind, closed_error);
    clear_signal_notes();
    if (const int error = platform.answer_signals(); error != 0) run_error(error, where);
    if (kind == InputKind::terminal || output_terminal) {
        if (const int error = platform.enter_terminal(kind == InputKind::terminal, output_terminal); error != 0)
            run_error(error, where);
    }
}

void end_program(int status, CodePlace where) {
    operation_begins();
    if (send_for_stop() != 0) run_error(output.write_error, where);
    restore_and_exit(status);
}

// ---- Output -----------------------------------------------------------------------------------------

void clear_screen() {
    operation_begins();
    put_clear_screen();
}

void write_field(std::string_view bytes, int width) {
    operation_begins();
    const int size = static_cast<int>(bytes.size());
    put_field(width - size, reinterpret_cast<const unsigned char*>(bytes.data()), size);
}

void write_char(unsigned char character, int width) {
    operation_begins();
    put_field(width - 1, &character, 1);
}

void write_int(long value, int width) {
    char digits[decimal_room];
    const int count = format_decimal(value, 0, digits);
    write_field(std::string_view(digits, static_cast<std::size_t>(count)), width);
}

void end_line() {
    operation_begins();
    put_byte(13);
    put_byte(10);
}

void check_io(CodePlace where) {
    operation_begins();
    if (output_failure() != 0) run_error(output.write_error, where);
}

// ---- Input ------------------------------------------------------------------------------------------

unsigned char read_key(CodePlace where) {
    operation_begins();
    if (queue_empty(input.keys)) wait_begins(where);
    unsigned char code = 0;
    if (!next_code(code, where)) end_program(0, where);
    return code;
}

void wait_enter(CodePlace where) {
    operation_begins();
    typed_line = TypedLineState{};
    typed_line.open = true;
    LineEditor& editor = typed_line.editor;
    while (!editor.done) {
        wait_begins(where);
        unsigned char code = 13;
        if (!next_code(code, where)) code = 13;  // the end of input ends the line
        show_line_change(editor, edit_line(editor, code));
    }
    typed_line.open = false;
    wait_begins(where);
}
