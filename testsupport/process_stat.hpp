// process_stat.hpp: what Linux's /proc/PID/stat tells a test of another process: its state, its parent
// and, once it has ended and is not yet reaped, its exit status. The one reader of that file in the
// tests. Header only.
//
// The second field, the program's name in parentheses, may itself hold blanks and parentheses, so the
// fields are counted from the last ')': the state is field 3, the parent 4, the exit status 52.
#pragma once

#include <sys/types.h>

#include <fstream>
#include <iterator>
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
    std::ifstream file("/proc/" + std::to_string(pid) + "/stat");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::size_t close = text.rfind(')');
    if (close == std::string::npos || close + 2 >= text.size()) return stat;
    std::istringstream words(text.substr(close + 2));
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
