// memory_console.hpp: runs a program body in-process, on an in-memory screen and a scripted keyboard.
//
// The body sees the same console as on a terminal: the same screen rules, the same key decoding and
// line editing. Keys are given as the bytes a terminal would send (UTF-8 text, escape sequences), in
// chunks: the bytes of one chunk arrive together, and between two chunks the decoder's short wait for
// the rest of an escape sequence runs out. When the script ends, no key can come any more.
//
// Only tests use this; a program's main() calls start_console() instead.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

struct MemoryRun {
    std::vector<std::string> scrolled_off;  // lines that scrolled off the top, oldest first, as UTF-8
    std::vector<std::string> lines;         // the screen's lines as UTF-8, trailing blanks removed
    int column = 1;                         // the cursor at the end
    int line = 1;
    int exit_status = 0;             // 0 when the body returned, else the status it ended with
    std::string error_report;        // the failure stop's message, if there was one
    const Screen* screen = nullptr;  // the final screen, valid until the next run
    int keys_left = 0;               // script bytes never read
};

// Prepares the in-memory console; exposed for run_in_memory.
void start_memory_console(std::vector<std::string> key_chunks, int width, int height);
MemoryRun finish_memory_console(int exit_status);

// Thrown in place of ending the process while an in-memory console runs.
struct ProgramEnded {
    int status;
};

template <typename Body>
MemoryRun run_in_memory(Body body, std::initializer_list<std::string_view> key_chunks = {}, int width = 80,
                        int height = 25) {
    std::vector<std::string> chunks;
    for (auto chunk : key_chunks) chunks.emplace_back(chunk);
    start_memory_console(std::move(chunks), width, height);
    int status = 0;
    try {
        body();
    } catch (const ProgramEnded& ended) {
        status = ended.status;
    }
    return finish_memory_console(status);
}

// All lines a user could see: what scrolled off, then the screen, with empty lines at the end dropped.
std::vector<std::string> all_lines(const MemoryRun& run);
