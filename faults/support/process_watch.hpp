// process_watch.hpp: what a running program is doing, read from outside it through Linux's /proc: its
// state, what it has read, the call it waits in, how often it has given up the processor. The fault
// suite awaits these instead of pausing: a stop, a wait that has run out, a program that has run again.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>

// The process's state letter (R, S, T, Z, ...), '?' when it has gone.
char process_state(pid_t pid);

// True once the process has gone (or is only a zombie) within the deadline.
bool gone_within(pid_t pid, std::chrono::milliseconds deadline);

// The process's state once it is `wanted`, or as it stands at the deadline. The shell reports a job
// stopped when its first process stops; the program may still be finishing its own stop handler.
char state_within(pid_t pid, char wanted, std::chrono::milliseconds deadline);

// What a process is doing, for a failure's message: its state, the call it waits in (number,
// arguments) and its blocked, pending and caught signals.
std::string what_it_does(pid_t pid);

// The bytes the process has read so far, from every descriptor (-1 when it has gone).
long bytes_read(pid_t pid);

// True once the process has read `count` bytes in all and waits in ppoll with no time limit (its third
// argument a null pointer): for a console program, a wait for the rest of a key sequence it began has
// run out, or it began none.
bool waits_without_limit(pid_t pid, long count);

// The pid of the first child of `parent`, once it has one (-1 if none within 10 s).
pid_t child_of(pid_t parent);

// How often the process has given up the processor of its own accord: every wait and every stop counts
// one, so a count that has grown shows that a stopped process was continued and has run (-1 when gone).
long voluntary_switches(pid_t pid);
