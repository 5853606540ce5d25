#include "console/memory_console.hpp"

std::vector<std::string> all_lines(const MemoryRun& run) {
    std::vector<std::string> lines = run.scrolled_off;
    lines.insert(lines.end(), run.lines.begin(), run.lines.end());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}
