// scratch.hpp: a new private folder for a test's files, under TMPDIR when it is set (as POSIX says a
// program should), else under /tmp. Throws std::runtime_error when none can be made.
#pragma once

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <vector>

// A new folder named `prefix` followed by six random characters; the caller removes it.
inline std::string make_scratch_directory(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    std::string pattern = base != nullptr && base[0] != '\0' ? base : "/tmp";
    pattern += "/" + prefix + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    return path.data();
}
