/*
 * Checks a failure stop's report from its text down to the source line it points at.
 * failure_report_fault drives the rest: it parses the report, compares the number, fetches the
 * named line and looks for a console operation in it. The first check that fails decides the
 * message returned.
 */
#include "failure_report.hpp"

#include <fstream>

bool parse_report(const std::string& report, int& number, std::string& file, int& line) {
    const std::string start = "Runtime error ";
    // The start takes 14 characters, so anything under 24 is turned away: 3 digits, the 4 of " at
    // " and 3 more must follow. This also keeps the fixed offsets below inside the text.
    if (report.rfind(start, 0) != 0 || report.size() < start.size() + 3 + 4 + 3) return false;
    const std::string digits = report.substr(start.size(), 3);
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    number = std::stoi(digits);
    std::size_t at = start.size() + 3;
    if (report.compare(at, 4, " at ") != 0) return false;
    at += 4;
    if (report.size() < 3 || report.compare(report.size() - 2, 2, ".\n") != 0) return false;
    const std::string location = report.substr(at, report.size() - 2 - at);
    // The last colon splits the place, so a file name may hold colons itself: "a:b.cpp:12" gives
    // "a:b.cpp" and 12.
    const std::size_t colon = location.rfind(':');
    if (colon == std::string::npos || colon + 1 >= location.size()) return false;
    file = location.substr(0, colon);
    for (std::size_t i = colon + 1; i < location.size(); ++i)
        if (location[i] < '0' || location[i] > '9') return false;
    line = std::stoi(location.substr(colon + 1));
    return true;
}

std::string source_line(const std::string& file, int line) {
    if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos) return "";
    std::ifstream source(std::string(FAULT_SOURCE_DIR) + "/" + file);
    std::string text;
    for (int i = 1; i <= line && std::getline(source, text); ++i)
        if (i == line) return text;
    return "";
}

bool names_a_console_operation(const std::string& text) {
    for (const char* operation : {"check_io", "wait_enter", "read_key", "end_program", "new_node"})
        if (text.find(operation) != std::string::npos) return true;
    return false;
}

std::string failure_report_fault(const std::string& report, int number) {
    // The only newline must be the last character. An empty report passes here, since npos equals
    // size() - 1 wrapped around, and is turned away by parse_report.
    if (report.find('\n') != report.size() - 1) return "not reported once: \"" + report + "\"";
    int reported = -1;
    std::string file;
    int line = 0;
    if (!parse_report(report, reported, file, line)) return "not a report: \"" + report + "\"";
    if (reported != number) return "error " + std::to_string(reported) + " reported for " + std::to_string(number);
    const std::string text = source_line(file, line);
    if (!names_a_console_operation(text)) return file + ":" + std::to_string(line) + " is \"" + text + "\"";
    return "";
}
