// process_stat.hpp: what Linux's /proc/PID/stat tells a test of another process: its state, its parent
// and, once it has ended and is not yet reaped, its exit status. The one reader of that file in the
// tests. Header only.
//
// The second field, the program's name in parentheses, may itself hold blanks and parentheses, so the
// fields are counted from the last ')': the state is field 3, the parent 4, the exit status 52.
#pragma once

#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

struct ProcessStat {
    char state = '?';  // R, S, D, T, t, Z, X, ...; '?' when there is no such process (or no file)
    pid_t parent = -1;
    std::optional<int> exit_code;  // as waitpid gives it; only for a zombie, whose status the kernel keeps
};

inline ProcessStat process_stat(pid_t pid) {
    ProcessStat stat;
    if (pid <= 0) return stat;
    // Read by the system's calls: a process that ends between the open and the read makes the read
    // fail (ESRCH), which a stream reports by throwing; here it is a process no longer there.
    const int fd = open(("/proc/" + std::to_string(pid) + "/stat").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return stat;
    char buffer[1024];
    const ssize_t got = read(fd, buffer, sizeof buffer);
    close(fd);
    if (got <= 0) return stat;
    const std::string text(buffer, static_cast<std::size_t>(got));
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
