// The console: the screen model, the output buffer, key input, terminal modes, signals and the failure
// stop. One record, `console`, holds all of it; see console.hpp for the contract.
#include "console/console.hpp"

#include <errno.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <termios.h>
#include <ucontext.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "console/cp866.hpp"
#include "console/keys.hpp"
#include "console/memory_console.hpp"
#include "console/screen.hpp"

namespace {

enum class OutputKind { terminal, plain, memory };
enum class InputKind { terminal, stream, memory, closed };

struct TerminalModes {
    bool input_saved = false;   // standard input is a terminal whose mode we changed
    bool output_saved = false;  // standard output is a terminal whose mode we changed
    termios input_original{};   // the modes found at start, put back on every way out
    termios output_original{};
    termios input_program{};  // the modes the program runs in
    termios output_program{};
};

struct Console {
    bool started = false;
    OutputKind output = OutputKind::memory;
    InputKind input = InputKind::memory;
    Screen screen;

    char out[16384];  // bytes for standard output not yet written
    int out_count = 0;
    int write_error = 0;  // errno of the first failed write; nothing is written after it

    // Plain output (a pipe or a file) sends each screen line once the cursor leaves it.
    unsigned char plain_line[screen_max_columns];
    int plain_written_end = 0;  // columns of the cursor line written so far (the rightmost one)
    int plain_sent_end = 0;     // columns of the cursor line already sent

    KeyDecoder decoder;
    KeyQueue keys;

    TerminalModes modes;
    int wake_pipe[2] = {-1, -1};  // signal handlers write here to wake a wait for input

    // In memory: the scripted keys and what the run produced.
    std::vector<std::string> chunks;
    std::size_t chunk_index = 0;
    std::size_t chunk_position = 0;
    std::vector<std::string> scrolled_off;
    std::string error_report;

    // Stack bounds and the program's load address, for telling a stack overflow from another fault.
    std::uintptr_t stack_top = 0;
    std::uintptr_t stack_size = 0;
    std::uintptr_t load_base = 0;
};

Console console;
volatile sig_atomic_t break_pending = 0;      // Ctrl+C was pressed
volatile sig_atomic_t continued_pending = 0;  // the program was stopped and has been continued

// ---- Terminal modes (every function here is safe in a signal handler) ------------------------------

// The mode goes back even from a background process group: when Ctrl+Z stops a job of several
// processes, the shell may take the terminal back before this one has restored it, and the change
// would then stop it by SIGTTOU with the terminal still in the program's mode. Blocked, it goes through.
void restore_terminal() {
    sigset_t terminal_output;
    sigset_t previous;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    sigprocmask(SIG_BLOCK, &terminal_output, &previous);
    if (console.modes.output_saved) tcsetattr(STDOUT_FILENO, TCSADRAIN, &console.modes.output_original);
    if (console.modes.input_saved) tcsetattr(STDIN_FILENO, TCSANOW, &console.modes.input_original);
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

void enter_program_mode() {
    if (console.modes.input_saved) tcsetattr(STDIN_FILENO, TCSANOW, &console.modes.input_program);
    if (console.modes.output_saved) tcsetattr(STDOUT_FILENO, TCSADRAIN, &console.modes.output_program);
}

// Keys one at a time without echo; Ctrl+C, Ctrl+Z and Ctrl+\ still signal. Line feed on output moves
// down without returning to column 1 (no output processing).
void save_terminal_modes() {
    TerminalModes& modes = console.modes;
    // Both originals are read before anything changes: input and output may be the same terminal.
    modes.input_saved = tcgetattr(STDIN_FILENO, &modes.input_original) == 0;
    modes.output_saved = tcgetattr(STDOUT_FILENO, &modes.output_original) == 0;
    if (modes.input_saved) {
        modes.input_program = modes.input_original;
        modes.input_program.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | IEXTEN);
        modes.input_program.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
        modes.input_program.c_cc[VMIN] = 1;
        modes.input_program.c_cc[VTIME] = 0;
        tcsetattr(STDIN_FILENO, TCSANOW, &modes.input_program);
    }
    // Read again after input's change, which it holds when both are the same terminal.
    if (modes.output_saved && tcgetattr(STDOUT_FILENO, &modes.output_program) == 0) {
        modes.output_program.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        tcsetattr(STDOUT_FILENO, TCSADRAIN, &modes.output_program);
    }
}

void wake_up() {
    const char byte = 1;
    if (console.wake_pipe[1] >= 0) (void)!write(console.wake_pipe[1], &byte, 1);
}

// ---- Writing out -----------------------------------------------------------------------------------

// Writes all of `data` to standard output, through short writes and interruptions. Records the error
// number of a failed write and writes nothing more after it.
void write_out(const char* data, int count) {
    while (count > 0 && console.write_error == 0) {
        const ssize_t done = write(STDOUT_FILENO, data, static_cast<std::size_t>(count));
        if (done >= 0) {
            data += done;
            count -= static_cast<int>(done);
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            pollfd ready{STDOUT_FILENO, POLLOUT, 0};
            poll(&ready, 1, -1);
        } else if (errno != EINTR) {
            console.write_error = errno;
        }
    }
}

void flush_output() {
    const int count = console.out_count;
    console.out_count = 0;
    write_out(console.out, count);
}

void send(const char* data, std::size_t count) {
    if (console.write_error != 0) return;
    if (console.out_count + count > sizeof console.out) flush_output();
    std::memcpy(console.out + console.out_count, data, count);
    console.out_count += static_cast<int>(count);
}

void send(std::string_view text) { send(text.data(), text.size()); }

// Each glyph's UTF-8 bytes (at most three) and their count, for copying with one fixed-size move.
struct PackedGlyph {
    char bytes[3];
    unsigned char length;
};

constexpr std::array<PackedGlyph, 256> packed_glyphs = [] {
    std::array<PackedGlyph, 256> table{};
    for (int b = 0; b < 256; ++b) {
        const std::string_view glyph = cp866::glyph_table[b];
        for (std::size_t i = 0; i < glyph.size(); ++i) table[b].bytes[i] = glyph[i];
        table[b].length = static_cast<unsigned char>(glyph.size());
    }
    return table;
}();

// Sends the glyphs of `count` bytes.
void send_glyphs(const unsigned char* bytes, int count) {
    while (count > 0 && console.write_error == 0) {
        int room = (static_cast<int>(sizeof console.out) - console.out_count) / 3;
        if (room == 0) {
            flush_output();
            continue;
        }
        if (room > count) room = count;
        char* out = console.out + console.out_count;
        for (int i = 0; i < room; ++i) {
            const PackedGlyph& glyph = packed_glyphs[bytes[i]];
            std::memcpy(out, glyph.bytes, 3);
            out += glyph.length;
        }
        console.out_count = static_cast<int>(out - console.out);
        bytes += room;
        count -= room;
    }
}

void send_glyph(unsigned char byte) { send_glyphs(&byte, 1); }

void send_number(int value) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (count > 0) send(&digits[--count], 1);
}

// ---- Plain output -----------------------------------------------------------------------------------

void send_plain_cells() {
    send_glyphs(console.plain_line + console.plain_sent_end, console.plain_written_end - console.plain_sent_end);
    console.plain_sent_end = console.plain_written_end;
}

void send_plain_line() {
    send_plain_cells();
    send("\n");
    for (int i = 0; i < console.plain_written_end; ++i) console.plain_line[i] = ' ';
    console.plain_written_end = 0;
    console.plain_sent_end = 0;
}

void plain_byte(unsigned char byte, int column, bool line_left) {
    const bool shown = byte != 7 && byte != 8 && byte != 10 && byte != 13;
    if (shown) {
        console.plain_line[column - 1] = byte;
        if (column > console.plain_written_end) console.plain_written_end = column;
    }
    if (line_left) send_plain_line();
}

// ---- Terminal output --------------------------------------------------------------------------------

void terminal_byte(unsigned char byte, const ScreenEffect& effect) {
    if (effect.shown) {
        send_glyph(byte);
        // A terminal holds the cursor in the last column until the next glyph; the console's cursor
        // moves on at once, so a carriage return or backspace that follows must see the new line.
        if (effect.wrapped) send("\r\n");
    } else if (byte == 13) {
        send("\r");
    } else if (byte == 10) {
        send("\n");
    } else if (effect.moved_left) {
        send("\b");
    } else if (effect.bell) {
        send("\a");
    }
}

void send_cursor_position() {
    send("\x1b[");
    send_number(console.screen.line);
    send(";");
    send_number(console.screen.column);
    send("H");
}

// Puts the whole screen model back on the terminal (after the program was stopped and continued).
void redraw_terminal() {
    const Screen& screen = console.screen;
    send("\x1b[H\x1b[2J");
    for (int line = 1; line <= screen.height; ++line) {
        send("\x1b[");
        send_number(line);
        send(";1H");
        for (int column = 0; column < screen.width; ++column) send_glyph(screen.cells[line - 1][column]);
    }
    send_cursor_position();
}

// ---- Bytes to the screen -----------------------------------------------------------------------------

void put_byte(unsigned char byte) {
    Screen& screen = console.screen;
    const int column = screen.column;
    const ScreenEffect effect = apply_byte(screen, byte);
    switch (console.output) {
    case OutputKind::terminal: terminal_byte(byte, effect); break;
    case OutputKind::plain: plain_byte(byte, column, effect.moved_down); break;
    case OutputKind::memory: break;
    }
}

// True for the bytes that act instead of showing a glyph.
constexpr bool acts(unsigned char byte) {
    return byte < 14 && ((1u << byte) & ((1u << 7) | (1u << 8) | (1u << 10) | (1u << 13))) != 0;
}

// Puts `blanks` blanks and then `bytes` at the cursor. A field that shows only glyphs and ends before the
// last column changes nothing but cells and the column, so it is put in one go (most of every screen);
// any other field goes byte by byte through the screen rules.
void put_field(int blanks, const unsigned char* bytes, int size) {
    if (blanks < 0) blanks = 0;
    Screen& screen = console.screen;
    const int at = screen.column - 1;
    bool simple = blanks + size < screen.width - at;
    for (int i = 0; simple && i < size; ++i) simple = !acts(bytes[i]);
    if (!simple) {
        for (int i = 0; i < blanks; ++i) put_byte(' ');
        for (int i = 0; i < size; ++i) put_byte(bytes[i]);
        return;
    }
    unsigned char* cells = &screen.cells[screen.line - 1][at];
    std::memset(cells, ' ', static_cast<std::size_t>(blanks));
    // An empty text may come with no bytes at all, and memcpy must not be given a null pointer.
    if (size > 0) std::memcpy(cells + blanks, bytes, static_cast<std::size_t>(size));
    const int total = blanks + size;
    switch (console.output) {
    case OutputKind::terminal: send_glyphs(cells, total); break;
    case OutputKind::plain:
        std::memcpy(console.plain_line + at, cells, static_cast<std::size_t>(total));
        if (at + total > console.plain_written_end) console.plain_written_end = at + total;
        break;
    case OutputKind::memory: break;
    }
    screen.column += total;
}

// ---- Failure stop -------------------------------------------------------------------------------------

// The failure report, built in place: the stop may be for memory that has run out, so it takes none.
struct Report {
    char text[512];
    std::size_t length = 0;
};

void add_text(Report& report, const char* text) {
    while (*text != 0 && report.length < sizeof report.text) report.text[report.length++] = *text++;
}

// Adds `number` in decimal with at least `digits` digits (leading zeros).
void add_number(Report& report, unsigned number, int digits) {
    char reversed[16];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number > 0 || count < digits);
    while (count > 0 && report.length < sizeof report.text) report.text[report.length++] = reversed[--count];
}

[[noreturn]] void leave(int status) {
    if (console.output == OutputKind::memory) throw ProgramEnded{status};
    restore_terminal();
    _exit(status);
}

// Ctrl+C: waiting keys are discarded, "^C" and a line end written, the program ends with status 255.
[[noreturn]] void act_on_break() {
    break_pending = 0;
    if (console.input == InputKind::terminal) tcflush(STDIN_FILENO, TCIFLUSH);
    clear_queue(console.keys);
    console.decoder = KeyDecoder{};
    put_byte('^');
    put_byte('C');
    put_byte(13);
    put_byte(10);
    if (console.output == OutputKind::plain) send_plain_cells();
    flush_output();
    leave(255);
}

// After a stop: the program's mode again, and the screen as it was.
[[gnu::noinline]] void act_on_continue() {
    continued_pending = 0;
    enter_program_mode();
    if (console.output == OutputKind::terminal) {
        redraw_terminal();
        flush_output();
    }
}

// What every console operation does first: act on what signals noted. Cheap enough to be inlined into
// every operation; what the signals asked for is done out of line.
inline void operation_begins() {
    if (break_pending) act_on_break();
    if (continued_pending) act_on_continue();
}

// Sends everything buffered; a pending partial plain line goes out too, without its line end.
void flush_all() {
    if (console.output == OutputKind::plain) send_plain_cells();
    flush_output();
}

// ---- Key input ----------------------------------------------------------------------------------------

// Feeds the next piece of the key script; false when the script has ended.
bool feed_from_script() {
    while (console.chunk_index < console.chunks.size()) {
        const std::string& chunk = console.chunks[console.chunk_index];
        if (console.chunk_position < chunk.size()) {
            feed_byte(console.decoder, static_cast<unsigned char>(chunk[console.chunk_position++]), console.keys);
            return true;
        }
        // Between two chunks the wait for the rest of a sequence runs out.
        feed_timeout(console.decoder, console.keys);
        ++console.chunk_index;
        console.chunk_position = 0;
        if (!queue_empty(console.keys)) return true;
    }
    return false;
}

void drain_wake_pipe() {
    char bytes[64];
    while (read(console.wake_pipe[0], bytes, sizeof bytes) > 0) {
    }
}

// Reads what standard input has and feeds it to the decoder; false at the end of input.
bool feed_from_input(CodePlace where) {
    const int wait = decoder_waiting(console.decoder) ? escape_wait_ms : -1;
    pollfd ready[2] = {{STDIN_FILENO, POLLIN, 0}, {console.wake_pipe[0], POLLIN, 0}};
    const int count = poll(ready, 2, wait);
    if (count < 0) {
        if (errno == EINTR) return true;
        run_error(errno, where);
    }
    if (ready[1].revents != 0) drain_wake_pipe();
    operation_begins();
    if (count == 0) {
        feed_timeout(console.decoder, console.keys);
        return true;
    }
    if (ready[0].revents == 0) return true;
    // Each byte gives at most two codes, and an Escape held from the last read one more (Escape then a
    // NUL gives 27, 0, 3): never read more than the queue can take.
    unsigned char bytes[128];
    const int room = (static_cast<int>(sizeof console.keys.codes) - console.keys.count - 1) / 2;
    const ssize_t got = read(STDIN_FILENO, bytes, static_cast<std::size_t>(room < 128 ? room : 128));
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return true;
        run_error(errno, where);
    }
    if (got == 0) {
        feed_timeout(console.decoder, console.keys);
        return !queue_empty(console.keys);
    }
    for (ssize_t i = 0; i < got; ++i) feed_byte(console.decoder, bytes[i], console.keys);
    return true;
}

// The next key code; false when no key can come any more.
bool next_code(unsigned char& code, CodePlace where) {
    while (queue_empty(console.keys)) {
        bool more = false;
        switch (console.input) {
        case InputKind::memory: more = feed_from_script(); break;
        case InputKind::closed: more = false; break;
        case InputKind::terminal:
        case InputKind::stream: more = feed_from_input(where); break;
        }
        if (!more && queue_empty(console.keys)) return false;
    }
    code = pop_code(console.keys);
    return true;
}

// Sends what is buffered before the program waits; a failed write stops it at `where`. To a pipe or a
// file only finished lines go: the line being typed may still be edited, and a stream cannot take back
// what it was sent, so the cursor's line goes out when it is left (or at the end).
void flush_before_wait(CodePlace where) {
    flush_output();
    if (console.write_error != 0) run_error(console.write_error, where);
}

// ---- Signals --------------------------------------------------------------------------------------

void on_break(int) {
    break_pending = 1;
    wake_up();
}

void on_continue(int) {
    continued_pending = 1;
    wake_up();
}

void die_by(int signal_number) {
    restore_terminal();
    struct sigaction conventional {};
    conventional.sa_handler = SIG_DFL;
    sigaction(signal_number, &conventional, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    raise(signal_number);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
}

void on_terminating_signal(int signal_number) { die_by(signal_number); }

void install(int signal_number, void (*handler)(int), int flags = 0);

// Ctrl+Z: the terminal gets its own mode back while the program is stopped.
void on_stop(int) {
    const int saved_errno = errno;
    die_by(SIGTSTP);  // stops here until continued
    install(SIGTSTP, on_stop);
    continued_pending = 1;
    wake_up();
    errno = saved_errno;
}

void write_stderr(const char* text, std::size_t count) {
    while (count > 0) {
        const ssize_t done = write(STDERR_FILENO, text, count);
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        text += done;
        count -= static_cast<std::size_t>(done);
    }
}

// A fault on the stack's guard region is the stack running out: error 202. Any other fault is a crash.
void on_fault(int signal_number, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t low = console.stack_top - console.stack_size - (1u << 20);
    if (address < low || address > console.stack_top) {
        die_by(signal_number);
        return;
    }
    std::uintptr_t where = 0;
#if defined(__x86_64__)
    where = static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
    (void)context;
#endif
    where -= console.load_base;
    char message[96] = "Runtime error 202 at ";
    std::size_t length = std::strlen(message);
    const char* name = program_invocation_short_name;
    while (*name != 0 && length < 60) message[length++] = *name++;
    message[length++] = '+';
    message[length++] = '0';
    message[length++] = 'x';
    char hex[20];
    int digits = 0;
    do {
        hex[digits++] = "0123456789abcdef"[where % 16];
        where /= 16;
    } while (where > 0);
    while (digits > 0) message[length++] = hex[--digits];
    message[length++] = '.';
    message[length++] = '\n';
    restore_terminal();
    write_stderr(message, length);
    _exit(error_stack_overflow);
}

void install(int signal_number, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, nullptr);
}

void install_fault_handler() {
    static char alternate_stack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, nullptr);
}

int find_load_base(dl_phdr_info* info, std::size_t, void* base) {
    *static_cast<std::uintptr_t*>(base) = info->dlpi_addr;
    return 1;  // the first object is the program itself
}

void note_stack_bounds() {
    int here = 0;
    console.stack_top = reinterpret_cast<std::uintptr_t>(&here) + 4096;
    rlimit limit{};
    std::uintptr_t size = 8u << 20;
    if (getrlimit(RLIMIT_STACK, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) size = limit.rlim_cur;
    if (size > (1u << 30)) size = 1u << 30;
    console.stack_size = size;
    dl_iterate_phdr(find_load_base, &console.load_base);
}

void install_signal_handlers() {
    install(SIGINT, on_break);
    install(SIGCONT, on_continue);
    install(SIGTSTP, on_stop);
    install(SIGTERM, on_terminating_signal);
    install(SIGHUP, on_terminating_signal);
    install(SIGQUIT, on_terminating_signal);
    install(SIGPIPE, SIG_IGN);  // a vanished reader is a write error (32), not a death
    install_fault_handler();
}

// A pipe on descriptors above 2, so that it can never stand in for a closed standard stream.
void open_wake_pipe() {
    int ends[2];
    if (pipe(ends) != 0) return;
    for (int i = 0; i < 2; ++i) {
        console.wake_pipe[i] = fcntl(ends[i], F_DUPFD_CLOEXEC, 3);
        close(ends[i]);
        fcntl(console.wake_pipe[i], F_SETFL, O_NONBLOCK);
    }
}

void reset_state() {
    console.out_count = 0;
    console.write_error = 0;
    std::memset(console.plain_line, ' ', sizeof console.plain_line);
    console.plain_written_end = 0;
    console.plain_sent_end = 0;
    console.decoder = KeyDecoder{};
    clear_queue(console.keys);
    console.screen.scrolled_off = nullptr;
}

}  // namespace

// ---- Life cycle -------------------------------------------------------------------------------------

void start_console() {
    if (console.started) return;
    reset_state();
    console.started = true;
    const bool output_terminal = isatty(STDOUT_FILENO) == 1;
    console.output = output_terminal ? OutputKind::terminal : OutputKind::plain;
    if (fcntl(STDIN_FILENO, F_GETFL) == -1)
        console.input = InputKind::closed;
    else
        console.input = isatty(STDIN_FILENO) == 1 ? InputKind::terminal : InputKind::stream;
    winsize size{};
    int width = 80;
    int height = 25;
    if (output_terminal && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        width = size.ws_col;
        height = size.ws_row;
    }
    reset_screen(console.screen, width, height);
    note_stack_bounds();
    open_wake_pipe();
    install_signal_handlers();
    if (console.input == InputKind::terminal || output_terminal) save_terminal_modes();
}

void end_program(int status, CodePlace where) {
    operation_begins();
    flush_all();
    if (console.write_error != 0) run_error(console.write_error, where);
    leave(status);
}

// ---- Output -----------------------------------------------------------------------------------------

void clear_screen() {
    operation_begins();
    clear_cells(console.screen);
    switch (console.output) {
    case OutputKind::terminal: send("\x1b[H\x1b[2J"); break;
    case OutputKind::plain:
        if (console.plain_written_end > 0 || console.plain_sent_end > 0) send_plain_line();
        break;
    case OutputKind::memory: break;
    }
}

void write_bytes(std::string_view bytes, int width) {
    operation_begins();
    const int size = static_cast<int>(bytes.size());
    put_field(width - size, reinterpret_cast<const unsigned char*>(bytes.data()), size);
}

void write_char(unsigned char character, int width) {
    operation_begins();
    put_field(width - 1, &character, 1);
}

void write_int(long value, int width) {
    char digits[24];
    int count = 0;
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude > 0);
    if (value < 0) digits[count++] = '-';
    char text[24];
    for (int i = 0; i < count; ++i) text[i] = digits[count - 1 - i];
    write_bytes(std::string_view(text, static_cast<std::size_t>(count)), width);
}

void end_line() {
    operation_begins();
    put_byte(13);
    put_byte(10);
}

void check_io(CodePlace where) {
    operation_begins();
    if (console.write_error != 0) run_error(console.write_error, where);
}

// ---- Input ------------------------------------------------------------------------------------------

unsigned char read_key(CodePlace where) {
    operation_begins();
    if (queue_empty(console.keys)) flush_before_wait(where);
    unsigned char code = 0;
    if (!next_code(code, where)) end_program(0, where);
    return code;
}

void wait_enter(CodePlace where) {
    operation_begins();
    LineEditor editor;
    Echo echo;
    while (!editor.done) {
        flush_before_wait(where);
        unsigned char code = 13;
        if (!next_code(code, where)) code = 13;  // the end of input ends the line
        edit_line(editor, code, echo);
        for (int i = 0; i < echo.count; ++i) put_byte(echo.bytes[i]);
    }
    flush_before_wait(where);
}

// ---- Failures ---------------------------------------------------------------------------------------

void run_error(int number, CodePlace where) {
    Report report;
    add_text(report, "Runtime error ");
    add_number(report, static_cast<unsigned>(number), 3);
    add_text(report, " at ");
    add_text(report, where.file);
    add_text(report, ":");
    add_number(report, static_cast<unsigned>(where.line), 1);
    if (report.length > sizeof report.text - 2) report.length = sizeof report.text - 2;
    add_text(report, ".\n");
    if (console.output == OutputKind::memory) {
        console.error_report.assign(report.text, report.length);
        throw ProgramEnded{number};
    }
    if (console.write_error == 0) flush_all();
    restore_terminal();
    write_stderr(report.text, report.length);
    _exit(number & 0xFF);
}

// ---- In memory --------------------------------------------------------------------------------------

void start_memory_console(std::vector<std::string> key_chunks, int width, int height) {
    reset_state();
    console.started = true;
    console.output = OutputKind::memory;
    console.input = InputKind::memory;
    console.chunks = std::move(key_chunks);
    console.chunk_index = 0;
    console.chunk_position = 0;
    console.scrolled_off.clear();
    console.error_report.clear();
    reset_screen(console.screen, width, height);
    console.screen.scrolled_off = &console.scrolled_off;
}

MemoryRun finish_memory_console(int exit_status) {
    MemoryRun run;
    run.scrolled_off = console.scrolled_off;
    for (int line = 1; line <= console.screen.height; ++line) run.lines.push_back(screen_line(console.screen, line));
    run.column = console.screen.column;
    run.line = console.screen.line;
    run.exit_status = exit_status;
    run.error_report = console.error_report;
    run.screen = &console.screen;
    for (std::size_t i = console.chunk_index; i < console.chunks.size(); ++i)
        run.keys_left +=
            static_cast<int>(console.chunks[i].size() - (i == console.chunk_index ? console.chunk_position : 0));
    console.started = false;
    return run;
}
