/*
 * Builds the paths of programs and shims, takes failure reports apart, and keeps a case's scratch
 * directory through direct system calls. The file and line that parse_report yields are what
 * source_line takes, and a directory from make_directory is given back through remove_directory.
 */
#include "fault_run.hpp"

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

std::string built_program(const std::string& name) { return std::string(FAULT_PROGRAM_DIR) + "/" + name; }

std::string preloadable_program(const std::string& name) { return std::string(FAULT_PRELOADABLE_DIR) + "/" + name; }

std::string shim_path(const std::string& name) {
    if (name == "malloc_fault") return MALLOC_FAULT_SHIM;
    throw std::runtime_error("no shim " + name);
}

bool parse_report(const std::string& report, int& number, std::string& file, int& line) {
    const std::string start = "Runtime error ";
    if (report.rfind(start, 0) != 0 || report.size() < start.size() + 3 + 4 + 3) return false;
    const std::string digits = report.substr(start.size(), 3);
    for (char c : digits)
        if (c < '0' || c > '9') return false;
    // The number is stored before the rest is checked, so the outputs count only when the result
    // is true.
    number = std::stoi(digits);
    std::size_t at = start.size() + 3;
    if (report.compare(at, 4, " at ") != 0) return false;
    at += 4;
    if (report.size() < 3 || report.compare(report.size() - 2, 2, ".\n") != 0) return false;
    // Without the closing ".\n" only FILE:LINE is left: " at src/a.cpp:12.\n" gives
    // "src/a.cpp:12".
    const std::string location = report.substr(at, report.size() - 2 - at);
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
    // Lines count from 1. A line below 1, a file that does not open and one that ends too early
    // all give "".
    for (int i = 1; i <= line && std::getline(source, text); ++i)
        if (i == line) return text;
    return "";
}

std::string make_directory() {
    // mkdtemp writes the name it chose over the six X's, so this must be a writable array and not
    // a pointer to a literal.
    char path[] = "/tmp/screens-fault-XXXXXX";
    if (mkdtemp(path) == nullptr) throw std::runtime_error("mkdtemp");
    return path;
}

void remove_directory(const std::string& path) {
    if (DIR* directory = opendir(path.c_str())) {
        while (dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            // This goes one level deep: unlink takes files and rmdir needs an empty directory, so
            // a case must make no subdirectories.
            if (name != "." && name != "..") unlink((path + "/" + name).c_str());
        }
        closedir(directory);
    }
    rmdir(path.c_str());
}

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string read_whole_file(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    // Inserting from a file that did not open only sets the failbit of text, so a missing file
    // reads as "", just as an empty one does.
    text << file.rdbuf();
    return text.str();
}
