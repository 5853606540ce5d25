/*
 * Answers questions about another process from the text of its /proc files, either at once or by
 * polling until a condition holds. Counters are picked out by named_count, and the polls run
 * against a deadline, so a process that never gets there still ends the wait with a result the
 * caller can test.
 */
#include "process_watch.hpp"

#include <sys/syscall.h>

#include <sstream>

#include "testsupport/polling.hpp"
#include "testsupport/process_stat.hpp"

namespace {

// The number after "name:" in a /proc file of "name: value" lines, or -1.
long named_count(const std::string& text, const std::string& name) {
    // The colon is part of the match, so a name cannot match a longer one that begins with it.
    // stol skips the blanks after it: "rchar: 5120" gives 5120.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        if (line.starts_with(name + ":")) return std::stol(line.substr(name.size() + 1));
    return -1;
}

}  // namespace

char process_state(pid_t pid) { return process_stat(pid).state; }

bool gone_within(pid_t pid, std::chrono::milliseconds deadline) {
    return poll_until(deadline, [&] { return process_gone(pid); });
}

char state_within(pid_t pid, char wanted, std::chrono::milliseconds deadline) {
    // Kept outside the lambda so that the last state seen is returned even when the deadline
    // passes.
    char state = '?';
    poll_until(deadline, [&] {
        state = process_state(pid);
        return state == wanted;
    });
    return state;
}

std::string what_it_does(pid_t pid) {
    std::string said = std::string("state ") + process_state(pid) + ", in call " + read_proc_file(pid, "syscall");
    std::istringstream status(read_proc_file(pid, "status"));
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("SigPnd") || line.starts_with("ShdPnd") || line.starts_with("SigBlk") ||
            line.starts_with("SigCgt"))
            said += line + "\n";
    return said;
}

long bytes_read(pid_t pid) { return named_count(read_proc_file(pid, "io"), "rchar"); }

bool waits_without_limit(pid_t pid, long count) {
    // The count is checked first because a program that has not yet read its keys may wait without
    // limit too.
    if (bytes_read(pid) < count) return false;
    std::istringstream call(read_proc_file(pid, "syscall"));
    long number = -1;
    std::string descriptors;
    std::string descriptor_count;
    std::string limit;
    // The file holds the call's number and then its arguments in hexadecimal. For a process that
    // is not in a call it says "running", the first extraction fails, and the result is false.
    call >> number >> descriptors >> descriptor_count >> limit;
    return number == SYS_ppoll && limit == "0x0";
}

pid_t child_of(pid_t parent) {
    const std::string children = "task/" + std::to_string(parent) + "/children";
    std::string listed;
    // The pids are separated by spaces and stol stops at the first one, so "4021 4022 " gives
    // 4021.
    if (!poll_until(std::chrono::seconds(10), [&] { return !(listed = read_proc_file(parent, children)).empty(); }))
        return -1;
    return static_cast<pid_t>(std::stol(listed));
}

long voluntary_switches(pid_t pid) { return named_count(read_proc_file(pid, "status"), "voluntary_ctxt_switches"); }
