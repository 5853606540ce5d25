#include "console/windows/console_modes.hpp"

#include <errno.h>

#include <cstdint>

#include "console/windows/console_calls.hpp"

namespace console_internal::windows_console {

bool output_in_program_mode = false;

namespace {

// The consoles' modes and code pages, one for the program (`modes`).
struct ModesState {
    bool input_saved = false;  // standard input is a console whose mode we changed
    bool output_saved = false;
    std::uint32_t input_original = 0;  // the modes found at start
    std::uint32_t output_original = 0;
    unsigned input_code_page = 0;  // the code pages found at start (0: not changed)
    unsigned output_code_page = 0;
    std::uint32_t input_program = 0;  // the modes the program runs in
    std::uint32_t output_program = 0;
};

ModesState modes;

constexpr int input_fd = 0;
constexpr int output_fd = 1;

std::uint32_t program_input_mode(std::uint32_t original) {
    return enable_processed_input | enable_window_input | (original & (enable_extended_flags | enable_quick_edit_mode));
}

}  // namespace

bool input_modes_saved() { return modes.input_saved; }

// The keys not read go first: the lines of a paste past the one the program took would be read by the
// shell once the program has ended, and run as its commands.
void give_back_console_modes() {
    output_in_program_mode = false;
    if (modes.input_saved) console_calls.discard_input(console_calls.standard_handle(input_fd));
    if (modes.output_saved) console_calls.set_mode(console_calls.standard_handle(output_fd), modes.output_original);
    if (modes.input_saved) console_calls.set_mode(console_calls.standard_handle(input_fd), modes.input_original);
    if (modes.output_code_page != 0) console_calls.set_output_code_page(modes.output_code_page);
    if (modes.input_code_page != 0) console_calls.set_input_code_page(modes.input_code_page);
}

bool enter_program_modes() {
    const bool input_set =
        !modes.input_saved || console_calls.set_mode(console_calls.standard_handle(input_fd), modes.input_program);
    const bool output_set =
        !modes.output_saved || console_calls.set_mode(console_calls.standard_handle(output_fd), modes.output_program);
    output_in_program_mode = modes.output_saved;
    if (modes.output_code_page != 0) console_calls.set_output_code_page(program_code_page);
    if (modes.input_code_page != 0) console_calls.set_input_code_page(program_code_page);
    return input_set && output_set;
}

int enter_console_modes(bool input_console, bool output_console) {
    modes = ModesState{};
    const Handle input = console_calls.standard_handle(input_fd);
    const Handle output = console_calls.standard_handle(output_fd);
    if (input_console && !console_calls.get_mode(input, &modes.input_original)) return EIO;
    if (output_console && !console_calls.get_mode(output, &modes.output_original)) return EIO;
    modes.input_code_page = console_calls.input_code_page();
    modes.output_code_page = console_calls.output_code_page();
    if (input_console) {
        modes.input_saved = true;
        modes.input_program = program_input_mode(modes.input_original);
    }
    if (output_console) {
        modes.output_saved = true;
        modes.output_program = enable_processed_output;
    }
    return enter_program_modes() ? 0 : EIO;
}

}  // namespace console_internal::windows_console
