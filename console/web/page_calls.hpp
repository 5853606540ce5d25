// page_calls.hpp: the calls the web platform makes to the page that holds the module, written in
// JavaScript (page_calls.js) and linked in as a library of the module.
//
// The page gives the module a terminal, a queue of the bytes its keys send, and an end: it is told the
// program's status and takes the module out of the way (the call does not return). Bytes written are
// copied out of the module's memory at once, since the page's terminal parses them later.
#pragma once

#include <cstddef>

extern "C" {

// Hands `count` bytes to the page: standard output to its terminal, standard error to its terminal
// and to the failure report shown beside it.
void page_write(int fd, const void* data, std::size_t count);

// Moves up to `room` of the keys' bytes that have arrived into `data`; returns how many (0: none yet).
int page_take_keys(void* data, int room);

// Drops the keys' bytes that have arrived and not been taken.
void page_discard_keys();

// Waits, letting the page run, until a key's bytes arrive (1) or `timeout_ms` pass (0; -1: no limit).
// The module's stack is set aside meanwhile (Asyncify) and put back before this returns.
int page_wait_for_keys(int timeout_ms);

// Tells the page the program ended with `status` and leaves the module for good.
[[noreturn]] void page_end(int status);
}
