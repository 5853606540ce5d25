// The in-memory console's stand-in for the platform: the streams, the script's keys and faults, and
// the terminal's modes and signals. The bytes written go to the in-memory terminal (memory_terminal.hpp).
#include "console/testing/memory_console.hpp"

#include <cstring>

#include "console/console.hpp"
#include "console/output.hpp"
#include "console/platform.hpp"
#include "console/testing/memory_terminal.hpp"

// Where the platform's entries make their calls through a table of the system's calls (POSIX), the
// stand-in answers those calls and the platform's own modes, signals and waits run on them; elsewhere
// it stands in for those entries themselves, with a terminal that is in its own modes or in the
// program's.
#if !defined(_WIN32) && !defined(__EMSCRIPTEN__)
#define STAND_IN_POSIX_CALLS 1
#include "console/posix/posix_calls.hpp"
#else
#define STAND_IN_POSIX_CALLS 0
#endif

using namespace console_internal;
using namespace memory_console;

namespace {

// Thrown by the stand-in exit, caught by run_script.
struct ProgramEnded {
    int status;
};

// The stand-in's state for one run.
struct StandIn {
    MemoryScript script;
    std::size_t chunk = 0;  // the chunk being read, and the next byte in it
    std::size_t position = 0;
    MemoryTerminal terminal;
    std::string output;
    std::string errors;
    int writes = 0;
    int reads = 0;
    int writable_waits = 0;
    int calls = 0;                       // reads, writes, waits and mode calls made so far
    bool interrupted = false;            // the write now being tried was interrupted once already
    bool found_busy = false;             // the write now being tried found the output full once already
    bool room_wait_interrupted = false;  // the wait for room now being made was interrupted once already
    bool room_wait_resized = false;      // a wait for room has been interrupted by a resize
#if STAND_IN_POSIX_CALLS
    termios modes[2]{};  // of standard input and output, as the console last set them
    sigset_t blocked{};  // the signal mask, as the console last set it
#else
    bool program_mode[2] = {};  // standard input and output are in the program's modes
    bool held = false;          // the console holds the noted signals off
#endif
    bool keys_signal = false;  // the keyboard's program mode has the terminal signal Ctrl+C (ISIG)
    int read_calls = 0;
    bool stop_held = false;  // a stop came while the signal was blocked: taken once unblocked
    bool read_in_line_mode = false;
};

StandIn stand_in;

#if STAND_IN_POSIX_CALLS
// The modes a terminal starts in: a shell's usual line mode.
termios found_modes() {
    termios modes{};
    modes.c_iflag = ICRNL | IXON;
    modes.c_oflag = OPOST | ONLCR;
    modes.c_lflag = ISIG | ICANON | ECHO | IEXTEN;
    modes.c_cc[VINTR] = 3;
    return modes;
}

bool same_modes(const termios& a, const termios& b) {
    return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
           std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

void start_terminal() {
    stand_in.modes[0] = found_modes();
    stand_in.modes[1] = found_modes();
}

bool keyboard_in_line_mode() { return (stand_in.modes[standard_input].c_lflag & ICANON) != 0; }

bool stop_held_off() { return sigismember(&stand_in.blocked, SIGTSTP) == 1; }

// The byte the keyboard's terminal makes a signal of, or 0.
int signalled_break() {
    const termios& modes = stand_in.modes[standard_input];
    return (modes.c_lflag & ISIG) == 0 ? 0 : modes.c_cc[VINTR];
}

bool modes_as_found() {
    return same_modes(stand_in.modes[0], found_modes()) && same_modes(stand_in.modes[1], found_modes());
}
#else
void start_terminal() {}

bool keyboard_in_line_mode() { return !stand_in.program_mode[standard_input]; }

bool stop_held_off() { return stand_in.held; }

// In its own modes and in the program's on its own terminal, the keyboard's terminal signals Ctrl+C.
int signalled_break() { return stand_in.program_mode[standard_input] && !stand_in.keys_signal ? 0 : 3; }

bool modes_as_found() { return !stand_in.program_mode[0] && !stand_in.program_mode[1]; }
#endif

bool chunk_used_up() {
    return stand_in.chunk < stand_in.script.chunks.size() &&
           stand_in.position >= stand_in.script.chunks[stand_in.chunk].size();
}

// The window takes its new size; what it showed stays where it still fits, unless the terminal blanks
// it (reset_screen leaves it blank, the cursor at its top left).
void resize_window(int width, int height) {
    if (stand_in.script.blanks_on_resize) {
        reset_screen(stand_in.terminal.screen, width, height);
        for (bool& wrapped : stand_in.terminal.wrapped) wrapped = false;
    } else {
        resize_terminal(stand_in.terminal, width, height);
    }
    stand_in.script.width = width;
    stand_in.script.height = height;
}

// Goes on to the next chunk; true if the window changed before it, which a signal tells the console.
bool next_chunk() {
    ++stand_in.chunk;
    stand_in.position = 0;
    bool changed = false;
    for (const WindowChange& change : stand_in.script.window_changes) {
        if (change.before_chunk != stand_in.chunk) continue;
        resize_window(change.width, change.height);
        if (change.stopped)
            signal_notes.continued_pending = 1;
        else
            signal_notes.resized_pending = 1;
        changed = true;
    }
    return changed;
}

// What Ctrl+Z's handler does before the stop: the terminal's found modes put back, the keys not yet
// read kept.
void put_back_for_stop() {
#if STAND_IN_POSIX_CALLS
    restore_terminal_for_stop();
#else
    platform.restore_terminal();
#endif
}

// The call now made is the one the script has the program stopped and continued in: what Ctrl+Z's
// handler does is done (the terminal put back for the stop, the continue noted) and the call is
// interrupted, as the system interrupts it.
bool stopped_in_this_call() {
    if (++stand_in.calls != stand_in.script.stopped_call) return false;
    put_back_for_stop();
    signal_notes.continued_pending = 1;
    errno = EINTR;
    return true;
}

// What Ctrl+Z's handler does, for a stop that interrupts no call.
void take_stop() {
    put_back_for_stop();
    signal_notes.continued_pending = 1;
}

std::ptrdiff_t fake_read(int fd, void* data, std::size_t count) {
    if (fd != standard_input || count == 0) return 0;
    if (++stand_in.read_calls == stand_in.script.stopped_before_read) {
        if (stop_held_off())
            stand_in.stop_held = true;
        else
            take_stop();
    }
    if (stand_in.script.keys_from_terminal && keyboard_in_line_mode()) stand_in.read_in_line_mode = true;
    if (stopped_in_this_call()) return -1;
    if (++stand_in.reads == stand_in.script.failing_read) {
        errno = stand_in.script.read_error;
        return -1;
    }
    while (chunk_used_up()) next_chunk();
    if (stand_in.chunk >= stand_in.script.chunks.size()) return 0;
    // One byte a read, as keys come when typed: what follows Enter stays unread.
    *static_cast<char*>(data) = stand_in.script.chunks[stand_in.chunk][stand_in.position++];
    return 1;
}

std::ptrdiff_t fake_write(int fd, const void* data, std::size_t count) {
    const char* bytes = static_cast<const char*>(data);
    if (fd == standard_error) {
        if (stand_in.script.error_write_error != 0) {
            errno = stand_in.script.error_write_error;
            return -1;
        }
        if (stand_in.script.busy_error_writes && !stand_in.found_busy) {
            stand_in.found_busy = true;
            errno = EAGAIN;
            return -1;
        }
        stand_in.found_busy = false;
        if (stand_in.script.short_error_writes && count > 1) count /= 2;
        stand_in.errors.append(bytes, count);
        return static_cast<std::ptrdiff_t>(count);
    }
    if (fd != standard_output) return static_cast<std::ptrdiff_t>(count);
    if (stopped_in_this_call()) return -1;
    const bool failing = ++stand_in.writes == stand_in.script.failing_write;
    if (stand_in.script.interrupted_writes && !stand_in.interrupted) {
        stand_in.interrupted = true;
        errno = EINTR;
        return -1;
    }
    stand_in.interrupted = false;
    if (stand_in.script.busy_writes && !stand_in.found_busy) {
        stand_in.found_busy = true;
        errno = EAGAIN;
        return -1;
    }
    stand_in.found_busy = false;
    if (failing) {
        errno = stand_in.script.write_error;
        return -1;
    }
    if (stand_in.script.short_writes && count > 1) count /= 2;
    stand_in.output.append(bytes, count);
    if (stand_in.script.screen_is_terminal)
        for (std::size_t i = 0; i < count; ++i) receive_byte(stand_in.terminal, static_cast<unsigned char>(bytes[i]));
    for (const QuietWindowChange& change : stand_in.script.quiet_window_changes)
        if (change.write == stand_in.writes) resize_window(change.width, change.height);
    return static_cast<std::ptrdiff_t>(count);
}

// Ctrl+C in the chunk being read, on a terminal whose modes make it a signal: the terminal drops it and
// what came with it before it, and the console's handler notes the signal. What came after it waits
// for the console to drop it.
bool typed_break() {
    const int interrupt = signalled_break();
    const auto& chunks = stand_in.script.chunks;
    if (!stand_in.script.keys_from_terminal || interrupt == 0) return false;
    if (stand_in.chunk >= chunks.size()) return false;
    const std::size_t at = chunks[stand_in.chunk].find(static_cast<char>(interrupt), stand_in.position);
    if (at == std::string::npos) return false;
    stand_in.position = at + 1;
    signal_notes.break_pending = 1;
    return true;
}

// Between two chunks, a timed wait runs out; an untimed one goes on to the next chunk. A signal ends it.
int wait_for_keys(int timeout_ms) {
    if (chunk_used_up()) {
        if (next_chunk()) {
            errno = EINTR;
            return -1;
        }
        if (timeout_ms >= 0 && stand_in.script.keys_from_terminal) return 0;
    }
    if (typed_break()) {
        errno = EINTR;
        return -1;
    }
    return 1;
}

int fake_wait_for_room(int) {
    ++stand_in.writable_waits;
    if (stand_in.script.interrupted_room_waits && !stand_in.room_wait_interrupted) {
        stand_in.room_wait_interrupted = true;
        if (!stand_in.room_wait_resized) signal_notes.resized_pending = 1;
        stand_in.room_wait_resized = true;
        errno = EINTR;
        return -1;
    }
    stand_in.room_wait_interrupted = false;
    return 1;
}

int fake_is_terminal(int fd) {
    if (fd == standard_input) return stand_in.script.keys_from_terminal ? 1 : 0;
    if (fd == standard_output) return stand_in.script.screen_is_terminal ? 1 : 0;
    return 0;
}

int fake_is_open(int) { return 1; }

#if STAND_IN_POSIX_CALLS
int fake_wait(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t*) {
    if (stopped_in_this_call()) return -1;
    for (nfds_t i = 0; i < count; ++i) fds[i].revents = static_cast<short>(fds[i].events & (POLLIN | POLLOUT));
    if (count != 1 || fds[0].fd != standard_input) return static_cast<int>(count);
    const int ready = wait_for_keys(timeout_ms);
    if (ready == 0) fds[0].revents = 0;
    return ready;
}

int fake_get_modes(int fd, termios* modes) {
    if (stopped_in_this_call()) return -1;
    if (fake_is_terminal(fd) == 0) {
        errno = ENOTTY;
        return -1;
    }
    *modes = stand_in.modes[fd];
    return 0;
}

int fake_set_modes(int fd, int, const termios* modes) {
    if (stopped_in_this_call()) return -1;
    if (fake_is_terminal(fd) == 0 || stand_in.script.modes_error != 0) {
        errno = stand_in.script.modes_error != 0 ? stand_in.script.modes_error : ENOTTY;
        return -1;
    }
    stand_in.modes[fd] = *modes;
    if (fd == standard_input && !same_modes(*modes, found_modes())) stand_in.keys_signal = (modes->c_lflag & ISIG) != 0;
    return 0;
}
#endif
// What was typed and not yet read: the rest of the chunk being read.
int fake_discard_input(int) {
    if (stand_in.chunk < stand_in.script.chunks.size())
        stand_in.position = stand_in.script.chunks[stand_in.chunk].size();
    return 0;
}

#if STAND_IN_POSIX_CALLS
// tcflush: on the keyboard's terminal, what was typed and not yet read goes as discard_input drops it.
int fake_flush(int fd, int queue) {
    if (fake_is_terminal(fd) == 0) {
        errno = ENOTTY;
        return -1;
    }
    if (fd == standard_input && queue != TCOFLUSH) fake_discard_input(fd);
    return 0;
}
#endif

int fake_window_size(int, int* columns, int* lines) {
    *columns = stand_in.script.width;
    *lines = stand_in.script.height;
    return 0;
}

#if STAND_IN_POSIX_CALLS
int fake_signal_action(int, const struct sigaction*, struct sigaction* previous) {
    if (previous != nullptr) *previous = {};
    return 0;
}

int fake_signal_mask(int how, const sigset_t* set, sigset_t* previous) {
    if (previous != nullptr) *previous = stand_in.blocked;
    if (set != nullptr) {
        for (int signal_number = 1; signal_number < NSIG; ++signal_number) {
            if (how == SIG_SETMASK) {
                if (sigismember(set, signal_number) == 1)
                    sigaddset(&stand_in.blocked, signal_number);
                else
                    sigdelset(&stand_in.blocked, signal_number);
            } else if (sigismember(set, signal_number) == 1) {
                if (how == SIG_BLOCK)
                    sigaddset(&stand_in.blocked, signal_number);
                else
                    sigdelset(&stand_in.blocked, signal_number);
            }
        }
    }
    if (stand_in.stop_held && sigismember(&stand_in.blocked, SIGTSTP) == 0) {
        stand_in.stop_held = false;
        take_stop();
    }
    return 0;
}

int fake_raise(int) { return 0; }

int fake_get_limit(int, rlimit* limit) {
    limit->rlim_cur = 8u << 20;
    limit->rlim_max = RLIM_INFINITY;
    return 0;
}

int fake_set_limit(int, const rlimit*) { return 0; }
int fake_alternate_stack(const stack_t*, stack_t*) { return 0; }
int fake_own_terminal(int fd) { return fake_is_terminal(fd) == 1 && !stand_in.script.foreign_terminal ? 1 : 0; }
int fake_in_foreground(int fd) { return fake_own_terminal(fd) == 1 ? 1 : -1; }
// The terminal's signals for Ctrl+C, Ctrl+Z and Ctrl+\, as the console's handlers take them.
int fake_signal_own_group(int signal_number) {
    if (signal_number == SIGINT) signal_notes.break_pending = 1;
    if (signal_number == SIGTSTP) take_stop();
    if (signal_number == SIGQUIT) {
        platform.restore_terminal();
        throw ProgramEnded{128 + SIGQUIT};
    }
    return 0;
}

PosixCalls stand_in_posix_calls() {
    return {
        .wait = fake_wait,
        .get_modes = fake_get_modes,
        .set_modes = fake_set_modes,
        .signal_action = fake_signal_action,
        .signal_mask = fake_signal_mask,
        .raise_signal = fake_raise,
        .get_limit = fake_get_limit,
        .set_limit = fake_set_limit,
        .alternate_stack = fake_alternate_stack,
        .own_terminal = fake_own_terminal,
        .in_foreground = fake_in_foreground,
        .signal_own_group = fake_signal_own_group,
        .flush = fake_flush,
    };
}

// The platform's own modes, signals and waits, on the stand-in's calls.
Platform memory_platform() {
    posix_calls = stand_in_posix_calls();
    return native_platform;
}

void put_back_platform_calls() { posix_calls = native_posix_calls; }
#else
int fake_enter_terminal(bool input_terminal, bool output_terminal) {
    if (stopped_in_this_call()) return -1;
    if (stand_in.script.modes_error != 0) {
        errno = stand_in.script.modes_error;
        return -1;
    }
    stand_in.keys_signal = !stand_in.script.foreign_terminal;
    stand_in.program_mode[standard_input] = input_terminal;
    stand_in.program_mode[standard_output] = output_terminal;
    return 0;
}

void fake_restore_terminal() {
    stand_in.program_mode[standard_input] = false;
    stand_in.program_mode[standard_output] = false;
}

void fake_enter_program_mode() {
    stand_in.program_mode[standard_input] = stand_in.script.keys_from_terminal;
    stand_in.program_mode[standard_output] = stand_in.script.screen_is_terminal;
}

int fake_answer_signals() { return 0; }
int fake_guard_stack() { return 0; }
int fake_break_key() { return stand_in.script.foreign_terminal ? 3 : 0; }
void fake_hold_signals() { stand_in.held = true; }

void fake_let_signals() {
    stand_in.held = false;
    if (stand_in.stop_held) {
        stand_in.stop_held = false;
        take_stop();
    }
}

int fake_wait_for_input(int fd, int timeout_ms) {
    if (stopped_in_this_call()) return -1;
    if (fd != standard_input) return 1;
    return wait_for_keys(timeout_ms);
}

// A terminal of the stand-in's own in place of the platform's modes, signals and waits.
Platform memory_platform() {
    Platform record = native_platform;
    record.enter_terminal = fake_enter_terminal;
    record.restore_terminal = fake_restore_terminal;
    record.enter_program_mode = fake_enter_program_mode;
    record.answer_signals = fake_answer_signals;
    record.guard_stack = fake_guard_stack;
    record.break_key = fake_break_key;
    record.hold_signals = fake_hold_signals;
    record.let_signals = fake_let_signals;
    record.wait_for_input = fake_wait_for_input;
    return record;
}

void put_back_platform_calls() {}
#endif
std::uintptr_t fake_load_address() { return 0; }
const char* fake_program_name() { return "memory"; }
void fake_exit(int status) { throw ProgramEnded{status}; }

// The stand-in's record: its streams, its terminal or the platform's on its calls, and the screen
// operations of `screen`.
Platform memory_record(const ScreenOperations* screen) {
    Platform record = memory_platform();
    record.screen = screen;
    record.read = fake_read;
    record.read_key_events = nullptr;  // the script's keys are a terminal's bytes, on every platform
    record.write = fake_write;
    record.wait_for_room = fake_wait_for_room;
    record.is_terminal = fake_is_terminal;
    record.is_open = fake_is_open;
    record.discard_input = fake_discard_input;
    record.window_size = fake_window_size;
    record.load_address = fake_load_address;
    record.program_name = fake_program_name;
    record.exit = fake_exit;
    return record;
}

int bytes_left() {
    int left = 0;
    const auto& chunks = stand_in.script.chunks;
    for (std::size_t i = stand_in.chunk; i < chunks.size(); ++i)
        left += static_cast<int>(chunks[i].size() - (i == stand_in.chunk ? stand_in.position : 0));
    return left;
}

}  // namespace

MemoryRun run_script(const std::function<void()>& body, const MemoryScript& script) {
    stand_in = StandIn{};
    stand_in.script = script;
    start_terminal();
    reset_screen(stand_in.terminal.screen, script.width, script.height);
    const Platform found = platform;
    platform = memory_record(found.screen);
    int status = 0;
    try {
        start_console();
        body();
        send_for_stop();  // what a program that simply returns left held
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    platform = found;
    put_back_platform_calls();

    MemoryRun run;
    note_shown(stand_in.terminal, run);
    run.exit_status = status;
    run.error_report = stand_in.errors;
    run.output = stand_in.output;
    run.writes = stand_in.writes;
    run.writable_waits = stand_in.writable_waits;
    run.screen = &output.screen;
    run.keys_left = bytes_left();
    run.reads = stand_in.reads;
    run.read_in_line_mode = stand_in.read_in_line_mode;
    run.calls = stand_in.calls;
    run.keys_signal = stand_in.keys_signal;
    run.modes_restored = modes_as_found();
    return run;
}

std::vector<std::string> all_lines(const MemoryRun& run) {
    std::vector<std::string> lines = run.scrolled_off;
    lines.insert(lines.end(), run.lines.begin(), run.lines.end());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}
