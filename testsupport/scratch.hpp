// scratch.hpp: a new private folder for a test's files, under TMPDIR when it is set (as POSIX says a
// program should), else under /tmp. Throws std::runtime_error when none can be made. A ScratchFolder
// removes its folder, with the files in it, however the test leaves. Header only.
#pragma once

#include <dirent.h>
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <vector>

// A new folder named `prefix` followed by six random characters; the caller removes it
// (remove_scratch_directory), or a ScratchFolder does.
inline std::string make_scratch_directory(const std::string& prefix) {
    const char* base = getenv("TMPDIR");
    std::string pattern = base != nullptr && base[0] != '\0' ? base : "/tmp";
    pattern += "/" + prefix + "-XXXXXX";
    std::vector<char> path(pattern.begin(), pattern.end());
    path.push_back('\0');
    if (mkdtemp(path.data()) == nullptr) throw std::runtime_error("cannot make a folder like " + pattern);
    return path.data();
}

// Removes the folder at `path` and the files in it (a scratch folder holds no folders).
inline void remove_scratch_directory(const std::string& path) {
    if (DIR* directory = opendir(path.c_str())) {
        while (const dirent* entry = readdir(directory)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") unlink((path + "/" + name).c_str());
        }
        closedir(directory);
    }
    rmdir(path.c_str());
}

// A scratch folder of the test's own, removed with its files when it goes.
struct ScratchFolder {
    std::string path;

    explicit ScratchFolder(const std::string& prefix) : path(make_scratch_directory(prefix)) {}
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ~ScratchFolder() { remove_scratch_directory(path); }
};
