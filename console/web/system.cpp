// The web side of the system seam: the program runs in a page whose terminal (xterm.js) is its
// standard output and error and whose keys are its standard input, through the page's calls
// (page_calls.hpp). The window is always 80 by 25; the keyboard never ends.
#include "console/system.hpp"

#include "console/screen_operations.hpp"

#include <cstdlib>
#include <new>

#include "console/web/page_calls.hpp"
#include "console/web/program_name.hpp"

namespace {

const char* program_name_noted = "program";  // set by the entry that starts a program

constexpr int page_columns = 80;
constexpr int page_lines = 25;

bool is_standard(int fd) { return fd == standard_input || fd == standard_output || fd == standard_error; }

// Without job control in a page, Ctrl+\ quits nothing; a terminal whose line discipline takes it for a
// signal never passes it on as a key, so neither does the page. (Ctrl+Z, which comes as a key wherever
// Ctrl+C does, the input layer drops itself.)
bool signal_only_key(unsigned char byte) { return byte == '\\' - '@'; }

std::ptrdiff_t read_keys(int fd, void* data, std::size_t count) {
    if (fd != standard_input) {
        errno = EBADF;
        return -1;
    }
    auto* bytes = static_cast<unsigned char*>(data);
    const int room = count < 4096 ? static_cast<int>(count) : 4096;
    const int taken = page_take_keys(bytes, room);
    int kept = 0;
    for (int i = 0; i < taken; ++i)
        if (!signal_only_key(bytes[i])) bytes[kept++] = bytes[i];
    if (kept == 0) {
        // Nothing to read yet is not the end of the keyboard, which a page never has.
        errno = EAGAIN;
        return -1;
    }
    return kept;
}

std::ptrdiff_t write_to_page(int fd, const void* data, std::size_t count) {
    if (fd != standard_output && fd != standard_error) {
        errno = EBADF;
        return -1;
    }
    page_write(fd, data, count);
    return static_cast<std::ptrdiff_t>(count);
}

int wait_writable(int) { return 0; }  // the page takes every write whole

int is_terminal(int fd) { return is_standard(fd) ? 1 : 0; }

int stream_flags(int fd) {
    if (is_standard(fd)) return 0;
    errno = EBADF;
    return -1;
}

int discard_input(int) {
    page_discard_keys();
    return 0;
}

int window_size(int, int* columns, int* lines) {
    *columns = page_columns;
    *lines = page_lines;
    return 0;
}

std::uintptr_t load_address() { return 0; }  // a module's code has no address to offset from

const char* program_name() { return program_name_noted; }

void end_in_page(int status) { page_end(status); }

}  // namespace

void set_web_program_name(const char* name) { program_name_noted = name; }

const char* web_program_name() { return program_name_noted; }

const System platform_system = {
    .read = read_keys,
    .write = write_to_page,
    .wait_writable = wait_writable,
    .is_terminal = is_terminal,
    .stream_flags = stream_flags,
    .discard_input = discard_input,
    .window_size = window_size,
    .load_address = load_address,
    .program_name = program_name,
    .exit = end_in_page,
};

System system_calls = platform_system;

// A terminal (xterm.js in the page) takes the terminal encoder's bytes.
const ScreenOperations& platform_screen = terminal_encoder;

// A module is built without exceptions, and there the library's nothrow allocation aborts the module
// when memory runs out instead of returning null. The console asks for its nodes so (new_node), and
// must be told "no memory" to stop with error 203 as on any other platform: it is here.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return std::malloc(size == 0 ? 1 : size); }
