// memory_console.hpp: runs a program body in-process on a stand-in platform: key bytes from a script,
// the screen in an in-memory terminal. Only tests link it; a program's main() calls start_console()
// instead.
//
// The body runs on the real console; only its calls to the platform (console/platform.hpp) are answered
// here, and the screen operations are those of the platform record in use when the run starts (the
// platform's own, or a test's). Keys are the bytes a terminal sends (UTF-8 text, escape sequences), in chunks: the
// bytes of one chunk arrive together, and between two chunks the console's short wait for the rest of a sequence runs
// out. When the script ends, so does the input. Ctrl+C (byte 3) typed on the terminal is what the terminal makes of it
// in the console's modes: a signal, the byte itself never read, and what was typed with it and not yet read dropped.
// What the console writes goes into a terminal of width x height that does with it what tmux does (UTF-8 glyphs,
// carriage return, line feed, backspace, the cursor held past the last column until the next glyph, scrolling, the
// cursor position and erase in display sequences read as ECMA-48 gives them, left-out parameters included), so that a
// test sees what a user would (memory_terminal.hpp). An exit unwinds back to the caller.
//
// Faults of the platform's calls can be set, to try the console's failure paths in milliseconds.
#pragma once

#include <errno.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "console/screen.hpp"

// The window changes size before a chunk of keys, as a user dragging its corner would; `stopped` if the
// program was stopped (Ctrl+Z) and continued (fg) around it.
struct WindowChange {
    std::size_t before_chunk;
    int width;
    int height;
    bool stopped;
};

// The window takes width x height just after the `write`-th write to standard output (from 1) has gone
// out, and no signal tells the program: only a look at the window's size finds it (a Windows console
// reports a change of its buffer's size, not of its window's alone).
struct QuietWindowChange {
    int write;
    int width;
    int height;
};

struct MemoryScript {
    std::vector<std::string> chunks;
    std::vector<WindowChange> window_changes;
    std::vector<QuietWindowChange> quiet_window_changes;
    // The terminal blanks its window and puts the cursor at its top left at every change of size, as
    // GNU screen and urxvt may; else it keeps what still fits.
    bool blanks_on_resize = false;
    int width = 80;
    int height = 25;
    bool keys_from_terminal = true;   // false: from a pipe, where nothing is timed
    bool screen_is_terminal = true;   // false: to a pipe or a file; `output` then holds the lines
    int failing_write = 0;            // the N-th write to standard output fails (from 1; 0: none)
    int write_error = EIO;            // with this error number
    bool short_writes = false;        // every write takes only half of what it is given
    bool interrupted_writes = false;  // every write is interrupted (EINTR) once before it goes through
    bool busy_writes = false;         // every write finds the output full (EAGAIN) once before it goes through
    // Every wait for room after a full output is interrupted (EINTR) once before it finds room: the
    // first of the run by a resize that leaves the window as it was, which the console answers with a
    // redraw, the others by an interruption alone.
    bool interrupted_room_waits = false;
    int error_write_error = 0;        // every write to standard error fails with this error number (0: none)
    bool short_error_writes = false;  // every write to standard error takes only half of what it is given
    bool busy_error_writes = false;   // every write to standard error finds it full (EAGAIN) once first
    int failing_read = 0;             // the N-th read of standard input fails (from 1; 0: none)
    int read_error = EIO;
    int modes_error = 0;            // setting the terminal's modes fails with this error number (0: never)
    bool foreign_terminal = false;  // the keyboard's terminal is not the program's controlling terminal
    // The program is stopped (Ctrl+Z) and continued during its N-th call to the system (from 1; 0:
    // never) among reads, writes, waits and the terminal's modes: the call is interrupted (EINTR).
    int stopped_call = 0;
    // The program is stopped and continued just as it comes to its N-th read of the keyboard (from 1;
    // 0: never), between the wait and the read: held off while the console blocks the signal, else
    // taken before the read, which is then made as a restarted call is.
    int stopped_before_read = 0;
};

struct MemoryRun {
    std::vector<std::string> scrolled_off;  // lines that scrolled off the top, oldest first, as UTF-8
    std::vector<std::string> lines;         // the terminal's lines as UTF-8, trailing blanks removed
    int column = 1;  // the terminal's cursor at the end; width + 1 past a glyph in the last column
    int line = 1;
    int exit_status = 0;             // 0 when the body returned, else the status it ended with
    std::string error_report;        // what went to standard error
    std::string output;              // every byte written to standard output
    int writes = 0;                  // write calls to standard output, failed ones included
    int writable_waits = 0;          // waits for standard output to take more, after EAGAIN (interrupted ones too)
    const Screen* screen = nullptr;  // the console's own model of the screen, valid until the next run
    int keys_left = 0;               // script bytes neither read nor dropped as the unread keys of a chunk
    int reads = 0;                   // read calls on standard input, failed ones included
    int calls = 0;                   // reads, writes, waits and mode calls, as stopped_call counts them
    bool modes_restored = false;     // the terminal's modes at the end are those found at the start
    bool read_in_line_mode = false;  // the keyboard was read in the terminal's own line mode, where a
                                     // real read would wait for a whole line
    bool keys_signal = false;        // in the program's mode the keyboard's terminal signals Ctrl+C
};

// Runs `body` on the stand-in platform.
MemoryRun run_script(const std::function<void()>& body, const MemoryScript& script);

// Runs `body` with keys from a terminal, the screen a width x height terminal.
template <typename Chunks>
MemoryRun run_in_memory(const std::function<void()>& body, const Chunks& key_chunks, int width = 80, int height = 25) {
    MemoryScript script;
    for (const auto& chunk : key_chunks) script.chunks.emplace_back(chunk);
    script.width = width;
    script.height = height;
    return run_script(body, script);
}

inline MemoryRun run_in_memory(const std::function<void()>& body,
                               std::initializer_list<std::string_view> key_chunks = {}, int width = 80,
                               int height = 25) {
    return run_in_memory<std::initializer_list<std::string_view>>(body, key_chunks, width, height);
}

// What the in-memory terminal of width x height shows once `bytes` are written to it from its start:
// its lines, what scrolled off and its cursor.
MemoryRun terminal_shows(std::string_view bytes, int width = 80, int height = 25);

// All lines a user could see: what scrolled off, then the screen, with empty lines at the end dropped.
std::vector<std::string> all_lines(const MemoryRun& run);
