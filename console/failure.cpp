#include "console/failure.hpp"

#include <string_view>

#include "console/console.hpp"
#include "console/cp866.hpp"
#include "console/decimal.hpp"
#include "console/output.hpp"
#include "console/platform.hpp"

namespace console_internal {

namespace {

// The report, built in place.
struct Report {
    char text[512];
    int length = 0;
};

// What the stack report names, noted at start: the stop itself may not ask the system. One for the
// program (`stack_report`).
struct StackReportState {
    std::uintptr_t load_base = 0;  // where the program's code is loaded
    bool load_base_noted = false;  // noted at start: until then the report names no offset
    char name[96] = {};            // the program's name as the report shows it
};

StackReportState stack_report;

void add(Report& report, const char* text, int count) {
    for (int i = 0; i < count && report.length < static_cast<int>(sizeof report.text) - 2; ++i)
        report.text[report.length++] = text[i];
}

void add_text(Report& report, const char* text) {
    while (*text != 0 && report.length < static_cast<int>(sizeof report.text) - 2)
        report.text[report.length++] = *text++;
}

void add_number(Report& report, long number, int digits) {
    char text[decimal_room];
    add(report, text, format_decimal(number, digits, text));
}

void add_hex(Report& report, std::uintptr_t value) {
    char hex[2 * sizeof value];
    int digits = 0;
    do {
        hex[digits++] = "0123456789abcdef"[value % 16];
        value /= 16;
    } while (value > 0);
    while (digits > 0) add(report, &hex[--digits], 1);
}

// Writes all of `bytes` to `fd`; a failed write is given up, since nothing could report its failure.
void write_all(int fd, const char* bytes, int count) { static_cast<void>(write_whole(fd, bytes, count)); }

// Puts the terminal back, writes the finished report and ends with `number`.
[[noreturn]] void stop_with_report(Report& report, int number) {
    report.text[report.length++] = '.';
    report.text[report.length++] = '\n';
    platform.restore_terminal();
    write_all(standard_error, report.text, report.length);
    platform_exit(number & 0xFF);
}

// The program's name for the report, its control characters shown as \xHH: a name is the caller's to
// choose, and one holding escape sequences must not reach the terminal as them. C1 controls count too,
// in their UTF-8 form (U+0080..U+009F) and as bytes that start no character; other characters stay.
void note_program_name(const char* name) {
    char* out = stack_report.name;
    const int room = static_cast<int>(sizeof stack_report.name) - 1;
    const std::string_view text(name);
    int length = 0;
    for (std::size_t at = 0; at < text.size();) {
        int size = 0;
        const std::int32_t code = cp866::decode_utf8(text, at, size);
        const bool shown = code >= 0x20 && code != 0x7F && (code < 0x80 || code >= 0xA0);
        if (length + (shown ? size : 4 * size) > room) break;
        for (int i = 0; i < size; ++i, ++at) {
            const auto byte = static_cast<unsigned char>(text[at]);
            if (shown) {
                out[length++] = static_cast<char>(byte);
                continue;
            }
            out[length++] = '\\';
            out[length++] = 'x';
            out[length++] = "0123456789abcdef"[byte / 16];
            out[length++] = "0123456789abcdef"[byte % 16];
        }
    }
    out[length] = 0;
}

}  // namespace

void restore_and_exit(int status) {
    platform.restore_terminal();
    platform_exit(status);
}

void prepare_stack_report() {
    note_program_name(platform.program_name());
    stack_report.load_base = platform.load_address();
    stack_report.load_base_noted = true;
}

// Only what is already held for the screen goes out first, and to a pipe or file the cursor's line as
// far as it is written, as every stop sends it: the fault may have come in the middle of putting a
// byte, so nothing is put now.
void stack_overflow_stop(std::uintptr_t instruction) {
    static_cast<void>(send_for_stop());  // a failure here could not be reported
    Report report;
    add_text(report, "Runtime error ");
    add_number(report, error_stack_overflow, 3);
    add_text(report, " at ");
    if (stack_report.name[0] == 0) note_program_name(platform.program_name());  // a stop at start
    add_text(report, stack_report.name);
    if (instruction != 0 && stack_report.load_base_noted) {
        add_text(report, "+0x");
        add_hex(report, instruction - stack_report.load_base);
    }
    stop_with_report(report, error_stack_overflow);
}

}  // namespace console_internal

using namespace console_internal;

void run_error(int number, CodePlace where) {
    Report report;
    add_text(report, "Runtime error ");
    add_number(report, number, 3);
    add_text(report, " at ");
    add_text(report, where.file);
    add_text(report, ":");
    add_number(report, where.line, 1);
    send_for_stop();
    stop_with_report(report, number);
}
