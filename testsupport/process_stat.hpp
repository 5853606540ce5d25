// process_stat.hpp: what Linux's /proc tells a test of another process. read_proc_file is the one reader
// of a process's /proc files in the tests: any of them ("status", "io", "cmdline", "task/PID/children")
// read whole, or "" once the process or the file is not there. process_stat reads /proc/PID/stat: its
// state, its parent and, once it has ended and is not yet reaped, its exit status. Header only.
//
// The second field, the program's name in parentheses, may itself hold blanks and parentheses, so the
// fields are counted from the last ')': the state is field 3, the parent 4, the exit status 52.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct ProcessStat {
    char state = '?';  // R, S, D, T, t, Z, X, ...; '?' when there is no such process (or no file)
    pid_t parent = -1;
    std::optional<int> exit_code;  // as waitpid gives it; only for a zombie, whose status the kernel keeps
};

// The whole file at `path`, read by the system's calls; "" when it cannot be opened or a read fails.
// A process that ends between the open and a read of its /proc file makes the read fail (ESRCH), which
// a stream reports by throwing; here its file is simply not there.
inline std::string read_file_by_calls(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return "";
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) text.clear();
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    return text;
}

// /proc/PID/NAME whole; "" when the process (or that file of it) is not there, or went during the read.
inline std::string read_proc_file(pid_t pid, const std::string& name) {
    if (pid <= 0) return "";
    return read_file_by_calls("/proc/" + std::to_string(pid) + "/" + name);
}

inline ProcessStat process_stat(pid_t pid) {
    ProcessStat stat;
    const std::string text = read_proc_file(pid, "stat");
    const std::size_t name_end = text.rfind(')');
    if (name_end == std::string::npos || name_end + 2 >= text.size()) return stat;
    std::istringstream words(text.substr(name_end + 2));
    std::vector<std::string> fields;  // from field 3 on
    for (std::string field; words >> field;) fields.push_back(field);
    if (fields.size() < 2) return stat;
    stat.state = fields[0][0];
    stat.parent = static_cast<pid_t>(std::stol(fields[1]));
    if (stat.state == 'Z' && fields.size() >= 52 - 2) stat.exit_code = std::stoi(fields[52 - 3]);
    return stat;
}

// True when the process has gone, or is only a zombie.
inline bool process_gone(pid_t pid) {
    const char state = process_stat(pid).state;
    return state == '?' || state == 'Z' || state == 'X';
}
