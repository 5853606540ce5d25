// expected_screens_json: prints the expected screens of the end-to-end tests as JSON, for the page's
// browser test, so that both hold the programs to one table: the runs of the programs that wait for a
// line (e2e/line_program_runs.hpp), hashprobe's steps (hashprobe/tests/terminal_steps.hpp) and the
// table of programs. Built with the host's compiler, whatever the build's own target.
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/line_program_runs.hpp"
#include "hashprobe/tests/terminal_steps.hpp"
#include "testsupport/programs.hpp"

namespace {

// Builds a JSON string literal: the quote, the backslash and bytes below 0x20 are escaped, and
// every other byte is copied as it is, so UTF-8 text stays UTF-8.
std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        // Where plain char is signed, a UTF-8 byte such as 0xD0 would be negative, count as less
        // than 0x20 and be escaped by mistake.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", byte);
            out += escape;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// A screen as a JSON array with one string per line; an empty screen gives [].
std::string lines(const std::vector<std::string>& screen) {
    std::string out = "[";
    for (std::size_t i = 0; i < screen.size(); ++i) out += (i ? ", " : "") + quoted(screen[i]);
    return out + "]";
}

std::string cell(ScreenCell at) { return "[" + std::to_string(at.first) + ", " + std::to_string(at.second) + "]"; }

// Ends its member with a comma, so another member has to be printed after it.
void print_programs(std::FILE* out) {
    std::fprintf(out, "  \"programs\": [\n");
    bool first = true;
    for (const ProgramCase& program : suite_programs) {
        // The separator goes before each entry but the first, since JSON allows no comma after the
        // last. The strings made by quoted live until the call returns, so their c_str() pointers
        // hold while it prints.
        std::fprintf(out, "%s    {\"name\": %s, \"finishing_keys\": %s, \"reads_line\": %s}", first ? "" : ",\n",
                     quoted(program.name).c_str(), quoted(program.finishing_keys).c_str(),
                     program.reads_line ? "true" : "false");
        first = false;
    }
    std::fprintf(out, "\n  ],\n");
}

// Also leaves a comma for the member that follows. Each run's screen is reached through a pointer,
// which must not be null.
void print_line_programs(std::FILE* out) {
    std::fprintf(out, "  \"line_programs\": [\n");
    bool first = true;
    for (const LineProgramRun& run : line_program_runs) {
        std::fprintf(out,
                     "%s    {\"program\": %s, \"screen\": %s, \"cursor\": %s, \"typed\": %s, \"typed_cursor\": %s, "
                     "\"scrolled\": %d, \"end_cursor\": %s}",
                     first ? "" : ",\n", quoted(run.program).c_str(), lines(*run.screen).c_str(),
                     cell(run.cursor).c_str(), quoted(run.typed).c_str(), cell(run.typed_cursor).c_str(), run.scrolled,
                     cell(run.end_cursor).c_str());
        first = false;
    }
    std::fprintf(out, "\n  ],\n");
}

// Closes its member without a comma, so it has to be printed last.
void print_hashprobe(std::FILE* out) {
    std::fprintf(out, "  \"hashprobe\": {\n    \"menu\": {\"screen\": %s, \"cursor_line\": %d},\n    \"steps\": [\n",
                 lines(menu_screen).c_str(), menu_cursor_line);
    bool first = true;
    for (const TerminalStep& step : hashprobe_terminal_steps) {
        std::fprintf(out, "%s      {\"key\": %s, \"literal\": %s, \"screen\": %s, \"cursor_line\": %d}",
                     first ? "" : ",\n", quoted(step.key).c_str(), step.literal ? "true" : "false",
                     lines(*step.expected).c_str(), step.cursor_line);
        first = false;
    }
    std::fprintf(out, "\n    ]\n  }\n");
}

}  // namespace

// expected_screens_json FILE: writes the JSON into FILE.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: expected_screens_json FILE\n");
        return 2;
    }
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror(argv[1]);
        return 1;
    }
    std::fprintf(out, "{\n");
    print_programs(out);
    print_line_programs(out);
    print_hashprobe(out);
    std::fprintf(out, "}\n");
    // Read before fclose, after which the stream may no longer be used.
    const bool failed = std::ferror(out) != 0;
    // fclose stands first so that the file is closed even after a failed write; it also flushes
    // what is still buffered, so a full disk may show only here.
    return std::fclose(out) != 0 || failed ? 1 : 0;
}
