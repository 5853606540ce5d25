#include "console/failure.hpp"

#include <unistd.h>

#include "console/decimal.hpp"
#include "console/output.hpp"
#include "console/system.hpp"
#include "console/terminal.hpp"

namespace {

// The report, built in place.
struct Report {
    char text[512];
    int length = 0;
};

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

}  // namespace

void leave(int status) {
    restore_terminal();
    system_exit(status);
}

void run_error(int number, CodePlace where) {
    Report report;
    add_text(report, "Runtime error ");
    add_number(report, number, 3);
    add_text(report, " at ");
    add_text(report, where.file);
    add_text(report, ":");
    add_number(report, where.line, 1);
    report.text[report.length++] = '.';
    report.text[report.length++] = '\n';
    if (output.write_error == 0) send_everything();
    restore_terminal();
    write_all(STDERR_FILENO, report.text, report.length);
    system_exit(number & 0xFF);
}
