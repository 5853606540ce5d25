// The POSIX side of the system seam: the shared record (console/system.hpp) and the calls only the
// POSIX terminal layer makes (posix_calls.hpp).
#include "console/system.hpp"

#include "console/screen_operations.hpp"

#include "console/posix/posix_calls.hpp"

#include <errno.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <unistd.h>

#if defined(__linux__)
#include <link.h>
#endif
#include <cstdlib>

namespace {

int wait_for(pollfd* fds, nfds_t count, int timeout_ms, const sigset_t* mask) {
#if defined(__APPLE__)
    // No ppoll here: pselect does the same for the one or two descriptors the console waits on.
    fd_set readable;
    fd_set writable;
    FD_ZERO(&readable);
    FD_ZERO(&writable);
    // pselect takes the highest descriptor plus one, not a count of entries: for descriptors 0 and
    // 5 it must be given 6.
    int highest = -1;
    for (nfds_t i = 0; i < count; ++i) {
        if (fds[i].events & POLLIN) FD_SET(fds[i].fd, &readable);
        if (fds[i].events & POLLOUT) FD_SET(fds[i].fd, &writable);
        if (fds[i].fd > highest) highest = fds[i].fd;
    }
    // 1500 ms becomes 1 s and 500000000 ns. A negative timeout is never read from here, because
    // the call below then gets a null pointer, which means no limit.
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    const int ready = pselect(highest + 1, &readable, &writable, nullptr, timeout_ms < 0 ? nullptr : &limit, mask);
    if (ready <= 0) return ready;
    // pselect counts a descriptor once in each set, so one that is both readable and writable
    // would count as two. poll counts entries, hence the recount.
    int count_ready = 0;
    for (nfds_t i = 0; i < count; ++i) {
        // Only POLLIN and POLLOUT can come back on this path, never POLLHUP or POLLERR. A caller
        // learns of a closed terminal from the read that follows.
        fds[i].revents = 0;
        if (FD_ISSET(fds[i].fd, &readable)) fds[i].revents |= POLLIN;
        if (FD_ISSET(fds[i].fd, &writable)) fds[i].revents |= POLLOUT;
        if (fds[i].revents != 0) ++count_ready;
    }
    return count_ready;
#else
    timespec limit{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    // The mask is swapped and the wait begun in one step, so a signal that only `mask` lets
    // through cannot arrive between the two and leave the wait sleeping.
    return ppoll(fds, count, timeout_ms < 0 ? nullptr : &limit, mask);
#endif
}

std::ptrdiff_t read_bytes(int fd, void* data, std::size_t count) { return ::read(fd, data, count); }

std::ptrdiff_t write_bytes(int fd, const void* data, std::size_t count) { return ::write(fd, data, count); }

// Waits without limit, but a handled signal ends it with -1 and errno EINTR.
int wait_writable(int fd) {
    pollfd ready{fd, POLLOUT, 0};
    return wait_for(&ready, 1, -1, nullptr);
}

int stream_flags(int fd) { return fcntl(fd, F_GETFL); }

int discard_input(int fd) { return tcflush(fd, TCIFLUSH); }

// A terminal that reports zero columns or lines counts as a failure, and `columns` and `lines` are
// then left unwritten.
int window_size(int fd, int* columns, int* lines) {
    winsize size{};
    if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return -1;
    *columns = size.ws_col;
    *lines = size.ws_row;
    return 0;
}

int own_terminal(int fd) {
    const pid_t session = tcgetsid(fd);
    // Both calls return -1 on failure, so without the first test two failures would compare as
    // equal.
    return session != -1 && session == getsid(0) ? 1 : 0;
}

int in_foreground(int fd) {
    const pid_t group = tcgetpgrp(fd);
    if (group == -1) return -1;
    return group == getpgrp() ? 1 : 0;
}

int signal_own_group(int signal_number) { return kill(0, signal_number); }

#if defined(__linux__)
int first_object(dl_phdr_info* info, std::size_t, void* address) {
    *static_cast<std::uintptr_t*>(address) = info->dlpi_addr;
    return 1;  // the first object is the program itself
}
#endif

// Stays 0 where the system is not Linux, and also for a program loaded at its link addresses.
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

}  // namespace

// `_exit` ends the process without running atexit handlers or flushing stdio buffers.
const System platform_system = {
    .read = read_bytes,
    .write = write_bytes,
    .wait_writable = wait_writable,
    .is_terminal = ::isatty,
    .stream_flags = stream_flags,
    .discard_input = discard_input,
    .window_size = window_size,
    .load_address = load_address,
    .program_name = program_name,
    .exit = ::_exit,
};

// A copy, so replacing an entry here leaves `platform_system` intact to restore from.
System system_calls = platform_system;

const ScreenOperations& platform_screen = terminal_encoder;

const PosixCalls posix_platform_calls = {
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
};

PosixCalls posix_calls = posix_platform_calls;
