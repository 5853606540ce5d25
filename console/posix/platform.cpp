// The POSIX platform (console/platform.hpp): the streams as descriptors, termios modes, signals, the
// wait for input through ppoll with the noted signals let in only inside it, and the stack guard on the
// alternate signal stack. The POSIX calls below its entries go through its own table (posix_calls.hpp).
#include "console/platform.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#if defined(__linux__)
#include <link.h>
#endif

#if defined(__linux__) || defined(__FreeBSD__)
#include <ucontext.h>
#endif

#include <cstdint>
#include <initializer_list>

#include "console/failure.hpp"
#include "console/posix/posix_calls.hpp"
#include "console/terminal_encoder.hpp"

namespace console_internal {

namespace {

// ---- Streams ------------------------------------------------------------------------------------------

int wait_for(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t* mask) {
#if defined(__APPLE__)
    // No ppoll here: pselect does the same for the one or two descriptors the console waits on.
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    int highest = -1;
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].events & POLLIN) FD_SET(fds[i].fd, &readable);
        if (fds[i].events & POLLOUT) FD_SET(fds[i].fd, &writable);
        if (fds[i].fd > highest) highest = fds[i].fd;
    }
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    const int ready = pselect(highest + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &limit, mask);
    if (ready <= 0) return ready;
    int count_ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
        fds[i].revents = 0;
        if (FD_ISSET(fds[i].fd, &readable)) fds[i].revents |= POLLIN;
        if (FD_ISSET(fds[i].fd, &writable)) fds[i].revents |= POLLOUT;
        if (fds[i].revents != 0) ++count_ready;
    }
    return count_ready;
#else
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    return ppoll(fds, count, timeout_ms < 0 ? nullptr : &limit, mask);
#endif
}

std::ptrdiff_t read_descriptor(int fd, void* data, std::size_t count) { return ::read(fd, data, count); }

std::ptrdiff_t write_descriptor(int fd, const void* data, std::size_t count) { return ::write(fd, data, count); }

int wait_for_room(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    return posix_calls.wait(&ready, 1, -1, nullptr);
}

int is_open(int fd) { return fcntl(fd, F_GETFL) == -1 ? 0 : 1; }

int discard_input(int fd) { return posix_calls.flush(fd, TCIFLUSH); }

int window_size(int fd, int* columns, int* lines) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return -1;
    *columns = size.ws_col;
    *lines = size.ws_row;
    return 0;
}

int own_terminal(int fd) {
    const pid_t session = tcgetsid(fd);
    return session != -1 && session == getsid(0) ? 1 : 0;
}

int in_foreground(int fd) {
    const pid_t group = tcgetpgrp(fd);
    if (group == -1) return -1;
    return group == getpgrp() ? 1 : 0;
}

int signal_own_group(int signal_number) { return kill(0, signal_number); }

// ---- The program's name and where it is loaded -----------------------------------------------------

#if defined(__linux__)
int first_object(dl_phdr_info* info, std::size_t, void* address) {
    *static_cast<std::uintptr_t*>(address) = info->dlpi_addr;
    return 1;  // the first object is the program itself
}
#endif

std::uintptr_t load_address() {
    std::uintptr_t address = 0;
#if defined(__linux__)
    dl_iterate_phdr(first_object, &address);
#endif
    return address;
}

const char* program_name() {
#if defined(__GLIBC__)
    return program_invocation_short_name;
#elif defined(__APPLE__) || defined(__FreeBSD__) || defined(__NetBSD__) || defined(__OpenBSD__)
    return getprogname();
#else
    return "program";
#endif
}

struct TerminalModes {
    bool input_saved = false;   // standard input is a terminal whose modes we changed
    bool output_saved = false;  // standard output is a terminal whose modes we changed
    termios input_original{};   // the modes found at start
    termios output_original{};
    termios input_program{};  // the modes the program runs in
    termios output_program{};
};

struct StackGuard {
    std::uintptr_t top = 0;   // just above the first frame
    std::uintptr_t size = 0;  // the stack limit in force
};

// What the POSIX platform keeps while the program runs, one for the program (`posix`).
struct PosixState {
    TerminalModes modes;
    sigset_t noted_signals{};  // the signals only noted: blocked around the test before a wait
    StackGuard guard;
    bool foreign_keyboard = false;  // standard input is a terminal of another session: Ctrl+C is a key
    sigset_t handler_mask{};        // blocked while a handler runs: every signal but the faults
    sigset_t held_from{};           // while the noted signals are held off: the mask before that
};

PosixState posix;

constexpr std::uintptr_t largest_guarded_stack = std::uintptr_t{1} << 30;
constexpr std::uintptr_t stack_gap = std::uintptr_t{1} << 20;  // the kernel's gap below a growing stack
// A signal whose frame no longer fits on the stack comes back as a fault at no address, with the stack
// pointer this close to the stack's end.
constexpr std::uintptr_t signal_frame_room = std::uintptr_t{64} << 10;

constexpr unsigned char interrupt_character = 'C' - '@';

// ---- Modes ---------------------------------------------------------------------------------------------

// Keys one at a time without echo, every typed byte as it was sent, Ctrl+C, Ctrl+\ and Ctrl+Z as the
// signals the console answers, whatever another program or stty left behind. On a terminal of another
// session the terminal signals nobody: its signals would reach that session's foreground group (the
// program's launcher, say), never this program, so Ctrl+C comes as a key and Ctrl+Z as one too.
termios program_input_mode(termios mode, bool foreign) {
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    if (foreign)
        mode.c_lflag &= ~static_cast<tcflag_t>(ISIG);
    else
        mode.c_lflag |= ISIG;
#ifdef XCASE
    mode.c_lflag &= ~static_cast<tcflag_t>(XCASE);
#endif
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
#ifdef IUCLC
    mode.c_iflag &= ~static_cast<tcflag_t>(IUCLC);
#endif
    mode.c_cc[VINTR] = interrupt_character;
    mode.c_cc[VQUIT] = '\\' - '@';
    mode.c_cc[VSUSP] = 'Z' - '@';
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    return mode;
}

// Line feed moves down without going to column 1: the console writes both where it means both.
termios program_output_mode(termios mode) {
    mode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    return mode;
}

// A stop and continue between the request and its answer is no failure: the request is made again.
int set_modes(int fd, int when, const termios& modes) {
    return retry_interrupted([&] { return posix_calls.set_modes(fd, when, &modes); });
}

int get_modes(int fd, termios& modes) {
    return retry_interrupted([&] { return posix_calls.get_modes(fd, &modes); });
}

bool ignored(int signal_number) {
    struct sigaction found {};
    return posix_calls.signal_action(signal_number, nullptr, &found) == 0 && found.sa_handler == SIG_IGN;
}

// Started in the background (`heapsort &`), the program stops its group as the system stops a
// background job that sets its terminal's modes, and goes on only once it is in the foreground: it
// never sets the modes of a terminal another job is using. Where no stop comes (SIGTTOU ignored, or a
// group that no shell could continue, which the system does not stop), it goes on as the system
// lets it: setting the modes then goes through, or fails.
void wait_for_foreground(int fd) {
    sigset_t terminal_output;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    while (posix_calls.in_foreground(fd) == 0 && !ignored(SIGTTOU)) {
        signal_notes.continued_pending = 0;
        sigset_t previous;
        posix_calls.signal_mask(SIG_UNBLOCK, &terminal_output, &previous);
        posix_calls.signal_own_group(SIGTTOU);  // stops here until continued
        posix_calls.signal_mask(SIG_SETMASK, &previous, nullptr);
        if (signal_notes.continued_pending.exchange(0) == 0) return;  // not stopped at all
    }
}

// The modes go back even from a background process group: when Ctrl+Z stops a job of several
// processes, the shell may take the terminal back before this one has restored it, and the change
// would then stop it by SIGTTOU with the terminal still in the program's mode. Blocked, it goes through.
// At the program's end the keys its terminal holds for it and it never read are dropped too (a paste
// is read a piece at a time): the shell would read them next and run the lines among them. Only the
// foreground's: keys typed to the shell that has the terminal while the program ends in the
// background are the shell's. At a stop they stay, for the program once it is continued.
void put_back_modes(bool ending) {
    const TerminalModes& modes = posix.modes;
    if (!modes.input_saved && !modes.output_saved) return;
    sigset_t terminal_output;
    sigset_t previous;
    sigemptyset(&terminal_output);
    sigaddset(&terminal_output, SIGTTOU);
    posix_calls.signal_mask(SIG_BLOCK, &terminal_output, &previous);
    if (modes.output_saved) set_modes(STDOUT_FILENO, TCSADRAIN, modes.output_original);
    if (ending && modes.input_saved && posix_calls.in_foreground(STDIN_FILENO) != 0)
        posix_calls.flush(STDIN_FILENO, TCIFLUSH);
    if (modes.input_saved) set_modes(STDIN_FILENO, TCSANOW, modes.input_original);
    posix_calls.signal_mask(SIG_SETMASK, &previous, nullptr);
}

void restore_terminal() { put_back_modes(true); }

// Continued in the background (`bg`), the program waits for the foreground again before it takes
// its modes back.
void enter_program_mode() {
    const TerminalModes& modes = posix.modes;
    if (modes.input_saved) wait_for_foreground(STDIN_FILENO);
    if (modes.output_saved) wait_for_foreground(STDOUT_FILENO);
    if (modes.input_saved) set_modes(STDIN_FILENO, TCSANOW, modes.input_program);
    if (modes.output_saved) set_modes(STDOUT_FILENO, TCSADRAIN, modes.output_program);
}

int enter_terminal(bool input_terminal, bool output_terminal) {
    TerminalModes& modes = posix.modes;
    modes = TerminalModes{};
    posix.foreign_keyboard = input_terminal && posix_calls.own_terminal(STDIN_FILENO) == 0;
    if (input_terminal) wait_for_foreground(STDIN_FILENO);
    if (output_terminal) wait_for_foreground(STDOUT_FILENO);
    // Both originals are read before anything changes: input and output may be the same terminal.
    if (input_terminal && get_modes(STDIN_FILENO, modes.input_original) != 0) return errno;
    if (output_terminal && get_modes(STDOUT_FILENO, modes.output_original) != 0) return errno;
    if (input_terminal) {
        modes.input_saved = true;
        modes.input_program = program_input_mode(modes.input_original, posix.foreign_keyboard);
        if (set_modes(STDIN_FILENO, TCSANOW, modes.input_program) != 0) return errno;
    }
    if (output_terminal) {
        modes.output_saved = true;
        // Read again after input's change, which it holds when both are the same terminal.
        if (get_modes(STDOUT_FILENO, modes.output_program) != 0) return errno;
        modes.output_program = program_output_mode(modes.output_program);
        if (set_modes(STDOUT_FILENO, TCSADRAIN, modes.output_program) != 0) return errno;
    }
    // Stopped during the set-up (Ctrl+Z puts the found modes back), the program is continued into its
    // own modes here: nothing has been drawn yet that a redraw would have to put back.
    if (signal_notes.continued_pending.exchange(0) != 0) enter_program_mode();
    return 0;
}

// ---- Signals ------------------------------------------------------------------------------------------------

// Faults the kernel delivers whatever the disposition: "ignored" would not keep them from ending the
// program, only from putting the terminal back first.
constexpr int fault_signals[] = {SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS};

// Nothing else runs while a handler puts the terminal back, but for the faults: one that comes inside a
// handler (the stack running out there) must still reach the stack guard, where a blocked fault would
// end the program at once with no report. Made once at start, before any handler is installed.
void prepare_handler_mask() {
    sigset_t& mask = posix.handler_mask;
    sigfillset(&mask);
    sigdelset(&mask, SIGSEGV);
    for (const int signal_number : fault_signals) sigdelset(&mask, signal_number);
}

// Installs `handler` with one call; `previous` gets the disposition it replaces.
int install(int signal_number, void (*handler)(int), int flags = 0, struct sigaction* previous = nullptr) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    action.sa_mask = posix.handler_mask;
    return posix_calls.signal_action(signal_number, &action, previous);
}

// Puts the terminal back and takes the signal's own default action: the end of the process, or a stop
// from which this returns once continued.
void take_default_action(int signal_number, bool ending) {
    put_back_modes(ending);
    struct sigaction conventional {};
    conventional.sa_handler = SIG_DFL;
    sigemptyset(&conventional.sa_mask);
    posix_calls.signal_action(signal_number, &conventional, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, signal_number);
    posix_calls.raise_signal(signal_number);
    posix_calls.signal_mask(SIG_UNBLOCK, &just_this, nullptr);
}

// Ends the process by `signal_number`; where the kernel will not (process 1 of a PID namespace ignores
// its own default-action signals), with the status a shell gives a process ended by it.
[[noreturn]] void end_by_signal(int signal_number) {
    take_default_action(signal_number, true);
    platform_exit(128 + signal_number);
}

void on_terminating_signal(int signal_number) { end_by_signal(signal_number); }

void on_break(int) { signal_notes.break_pending = 1; }

void on_continue(int) { signal_notes.continued_pending = 1; }

void on_resize(int) { signal_notes.resized_pending = 1; }

// The handlers that only note a signal: a call they interrupt goes on (SA_RESTART); the waits for
// input, which the system never restarts, return early and the note is acted on.
constexpr int noting_flags = SA_RESTART;

// Ctrl+Z: the terminal gets its own modes back while the program is stopped.
void on_stop(int signal_number) {
    const int saved_errno = errno;
    take_default_action(signal_number, false);  // stops here until continued
    install(signal_number, on_stop, noting_flags);
    signal_notes.continued_pending = 1;
    errno = saved_errno;
}

// Signals whose default action ends the process and that a program can be sent from outside.
constexpr int terminating_signals[] = {
    SIGHUP,    SIGQUIT, SIGABRT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF,
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

// The set-up costs one call per signal: every signal but the faults is blocked while it lasts, each handler
// goes in with one call that returns the disposition it replaces, and one that was "ignored" is put
// back at once. A signal that came meanwhile is still pending: once ignored again it is discarded, so
// a signal the parent ignored is never caught, not even for an instant.
int answer_signals() {
    struct Answer {
        int signal_number;
        void (*handler)(int);
        int flags;
        bool key;  // a key's signal: it works even where the parent left it blocked
    };
    Answer answers[64];
    int count = 0;
    const auto add = [&](int signal_number, void (*handler)(int), int flags, bool key) {
        if (count < static_cast<int>(sizeof answers / sizeof answers[0]))
            answers[count++] = Answer{signal_number, handler, flags, key};
    };
    add(SIGINT, on_break, noting_flags, true);
    add(SIGCONT, on_continue, noting_flags, true);
    add(SIGWINCH, on_resize, noting_flags, true);
    add(SIGTSTP, on_stop, noting_flags, true);
    for (const int signal_number : terminating_signals)
        add(signal_number, on_terminating_signal, 0, signal_number == SIGQUIT);
#ifdef SIGRTMIN
    for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number)
        add(signal_number, on_terminating_signal, 0, false);
#endif
    sigemptyset(&posix.noted_signals);
    for (const int signal_number : {SIGINT, SIGCONT, SIGWINCH, SIGTSTP}) sigaddset(&posix.noted_signals, signal_number);

    prepare_handler_mask();
    sigset_t found_mask;
    if (posix_calls.signal_mask(SIG_BLOCK, &posix.handler_mask, &found_mask) != 0) return errno;
    sigset_t running_mask = found_mask;
    for (int i = 0; i < count; ++i) {
        const Answer& answer = answers[i];
        struct sigaction previous {};
        if (install(answer.signal_number, answer.handler, answer.flags, &previous) != 0) continue;
        if (previous.sa_handler == SIG_IGN && (previous.sa_flags & SA_SIGINFO) == 0)
            posix_calls.signal_action(answer.signal_number, &previous, nullptr);
        else if (answer.key)
            sigdelset(&running_mask, answer.signal_number);
    }
    for (const int signal_number : fault_signals) install(signal_number, on_terminating_signal);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    if (posix_calls.signal_action(SIGPIPE, &ignore, nullptr) != 0) return errno;
    if (posix_calls.signal_action(SIGXFSZ, &ignore, nullptr) != 0) return errno;
    if (posix_calls.signal_mask(SIG_SETMASK, &running_mask, nullptr) != 0) return errno;
    return 0;
}

int break_key() { return posix.foreign_keyboard ? interrupt_character : 0; }

// The terminal signals the foreground group, which is the program's own while it reads.
bool signal_control_key(unsigned char control) {
    if (!posix.modes.input_saved || posix.foreign_keyboard) return false;
    int signal_number = 0;
    if (control == interrupt_character) signal_number = SIGINT;
    if (control == '\\' - '@') signal_number = SIGQUIT;
    if (control == 'Z' - '@') signal_number = SIGTSTP;
    if (signal_number == 0) return false;
    posix_calls.signal_own_group(signal_number);
    return true;
}

// The noted signals are blocked while the notes are looked at (and while a read that follows a wait
// is made) and let in only inside the wait, so that one coming between the look and the wait still
// ends the wait.
void hold_signals() { posix_calls.signal_mask(SIG_BLOCK, &posix.noted_signals, &posix.held_from); }

void let_signals() { posix_calls.signal_mask(SIG_SETMASK, &posix.held_from, nullptr); }

int wait_for_input(int fd, int timeout_ms) {
    pollfd ready{fd, POLLIN, 0};
    return posix_calls.wait(&ready, 1, timeout_ms, &posix.held_from);
}

// ---- Stack guard ------------------------------------------------------------------------------------------

// The instruction and the stack pointer at a fault, from the machine's registers (0 where not known).
struct FaultRegisters {
    std::uintptr_t instruction = 0;
    std::uintptr_t stack_pointer = 0;
};

FaultRegisters fault_registers(void* context) {
    FaultRegisters registers;
#if defined(__linux__) && defined(__x86_64__)
    const auto& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.instruction = static_cast<std::uintptr_t>(machine.gregs[REG_RIP]);
    registers.stack_pointer = static_cast<std::uintptr_t>(machine.gregs[REG_RSP]);
#elif defined(__linux__) && defined(__aarch64__)
    const auto& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.instruction = static_cast<std::uintptr_t>(machine.pc);
    registers.stack_pointer = static_cast<std::uintptr_t>(machine.sp);
#elif defined(__linux__) && defined(__arm__)
    const auto& machine = static_cast<ucontext_t*>(context)->uc_mcontext;
    registers.instruction = static_cast<std::uintptr_t>(machine.arm_pc);
    registers.stack_pointer = static_cast<std::uintptr_t>(machine.arm_sp);
#else
    (void)context;
#endif
    return registers;
}

// A fault anywhere from the top of the stack down to the gap below its limit is the stack running
// out: error 202. So is a signal whose
// handler's frame found no room left (the system then sends a fault at no address, the stack pointer at
// the stack's end); no instruction of the program's found it, so the report names none. Any other is
// a crash.
void on_fault(int signal_number, siginfo_t* info, void* context) {
    const StackGuard& guard = posix.guard;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    const std::uintptr_t end = guard.top > guard.size ? guard.top - guard.size : 0;
    const std::uintptr_t low = end > stack_gap ? end - stack_gap : 0;
    const bool on_the_stack = address >= low && address <= guard.top;
    const FaultRegisters registers = fault_registers(context);
    const std::uintptr_t pointer = registers.stack_pointer;
    const bool frame_refused = address == 0 && pointer >= low && pointer < end + signal_frame_room;
    if (!on_the_stack && !frame_refused) end_by_signal(signal_number);
    stack_overflow_stop(on_the_stack ? registers.instruction : 0);
}

// Reaches as far down the stack as the guard's set-up will, before its first call: the set-up itself
// needs stack (the C library's sigaction most of it), and a stack too small for it must run out here,
// before the program has made any call of its own (as one too small for the C runtime's start does),
// not between the alternate stack and the handler, where it would end with no report.
[[gnu::noinline]] void reach_down_for_the_guard() {
    volatile char room[512];
    room[0] = 0;
    static_cast<void>(room[0]);
}

// The alternate stack and the fault's handler go in first, with nothing between them that needs more
// stack than was reached before, so that a stack that runs out from here on is reported. Only then is the limit read
// (and brought down), which the handler's test needs: until then it takes the usual limit, whose reach below the stack
// holds every smaller one.
int guard_stack() {
    StackGuard& guard = posix.guard;
    int here = 0;
    guard.top = reinterpret_cast<std::uintptr_t>(&here) + 4096;
    guard.size = 8u << 20;
    reach_down_for_the_guard();
    static char alternate_stack[64 * 1024];
    stack_t stack{};
    stack.ss_sp = alternate_stack;
    stack.ss_size = sizeof alternate_stack;
    if (posix_calls.alternate_stack(&stack, nullptr) != 0) return errno;
    struct sigaction action {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    prepare_handler_mask();
    action.sa_mask = posix.handler_mask;
    if (posix_calls.signal_action(SIGSEGV, &action, nullptr) != 0) return errno;
    rlimit limit{};
    if (posix_calls.get_limit(RLIMIT_STACK, &limit) == 0) {
        // Without a limit, or with a very large one, the stack would grow until it met another mapping,
        // where a fault tells nothing: the limit is brought down to what the guard can tell.
        if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > largest_guarded_stack) {
            limit.rlim_cur = largest_guarded_stack;
            if (posix_calls.set_limit(RLIMIT_STACK, &limit) != 0) return errno;
        }
        guard.size = static_cast<std::uintptr_t>(limit.rlim_cur);
    }
    return 0;
}

}  // namespace

void restore_terminal_for_stop() { put_back_modes(false); }

constexpr PosixCalls native_posix_calls = {
    .wait = wait_for,
    .get_modes = ::tcgetattr,
    .set_modes = ::tcsetattr,
    .signal_action = ::sigaction,
    .signal_mask = ::sigprocmask,
    .raise_signal = ::raise,
    .get_limit = ::getrlimit,
    .set_limit = ::setrlimit,
    .alternate_stack = ::sigaltstack,
    .own_terminal = own_terminal,
    .in_foreground = in_foreground,
    .signal_own_group = signal_own_group,
    .flush = ::tcflush,
};

constinit PosixCalls posix_calls = native_posix_calls;

constexpr Platform native_platform = {
    .read = read_descriptor,
    .read_key_events = nullptr,  // keys come as a terminal's bytes
    .write = write_descriptor,
    .wait_for_room = wait_for_room,
    .is_terminal = ::isatty,
    .is_open = is_open,
    .discard_input = discard_input,
    .window_size = window_size,
    .screen = &terminal_encoder,  // a terminal takes the terminal encoder's bytes
    .enter_terminal = enter_terminal,
    .restore_terminal = restore_terminal,
    .enter_program_mode = enter_program_mode,
    .answer_signals = answer_signals,
    .break_key = break_key,
    .signal_control_key = signal_control_key,
    .hold_signals = hold_signals,
    .let_signals = let_signals,
    .wait_for_input = wait_for_input,
    .guard_stack = guard_stack,
    .load_address = load_address,
    .program_name = program_name,
    .exit = ::_exit,
};

// The record in use, constant-initialised from the platform's (platform.hpp).
constinit Platform platform = native_platform;

}  // namespace console_internal
