// tmux_session.hpp: runs a built program in a real terminal emulator for end-to-end tests.
//
// Each session has a tmux server of its own (a private socket), so a test never touches another tmux.
// The pane is exactly the size asked for (no status line), UTF-8, and stays after the program ends so
// that its exit status can be read. Waiting is always for a condition, polled against a deadline.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "testsupport/screens.hpp"  // padded(), for comparing these screens whole

struct TmuxSession {
    std::string directory;  // private folder of the socket and the configuration
    std::string socket;     // private socket path
    std::string config;     // the server's configuration file
    bool running = false;
};

// Starts `command` (run by sh) in a new width x height pane. Every call that runs tmux throws
// std::runtime_error when tmux cannot be started (not installed), so a test fails at once saying so.
TmuxSession start_tmux(const std::string& command, int width = 80, int height = 25);

// Ends the session's tmux server; safe to call twice, and never throws, so that a guard can call it.
void stop_tmux(TmuxSession& session) noexcept;

// Ends the session however the test leaves, a failed ASSERT or a thrown exception included.
struct SessionGuard {
    TmuxSession& session;
    ~SessionGuard() { stop_tmux(session); }
};

// The visible screen, one string per line (all `height` of them), trailing blanks removed.
std::vector<std::string> capture_screen(const TmuxSession& session);

// Scrollback and visible screen together, oldest first, empty lines at the end removed.
std::vector<std::string> capture_all(const TmuxSession& session);

// The cursor as (column, line), both from 1.
std::pair<int, int> cursor_position(const TmuxSession& session);

// Sends keys by tmux's names ("Enter", "Up", "C-c") or literally (literal = true).
void send_keys(const TmuxSession& session, const std::string& keys, bool literal = false);

// Waits until the visible screen equals `expected` (missing trailing lines count as empty); returns the
// last screen seen, which equals `expected` unless the deadline passed.
std::vector<std::string> wait_for_screen(const TmuxSession& session, const std::vector<std::string>& expected,
                                         std::chrono::seconds deadline = std::chrono::seconds(20));

// Waits until some visible line contains `text`; true if it appeared in time.
bool wait_for_text(const TmuxSession& session, const std::string& text,
                   std::chrono::seconds deadline = std::chrono::seconds(20));

// tmux closes a pane's terminal as soon as its process has gone, without waiting for bytes still on
// their way from the terminal's other side: on a busy machine a program that ends at once may leave
// an empty screen. held_until_released(command) is a pane command that runs `command` (which must not
// exec) and then keeps the pane until release_pane is called, the exit status still `command`'s: wait
// for the screen, then release it and wait for the exit.
std::string held_until_released(const std::string& command);
void release_pane(const TmuxSession& session);

// Waits for the program to end; its exit status (128 + the signal's number for one ended by a signal,
// as a shell tells it), or nothing if it did not end in time.
std::optional<int> wait_for_exit(const TmuxSession& session, std::chrono::seconds deadline = std::chrono::seconds(20));

// A screen and the cursor seen at one look.
struct ShownScreen {
    std::vector<std::string> screen;  // padded like wait_for_screen's
    std::pair<int, int> cursor;       // as cursor_position gives it
};

// Waits until the visible screen equals `expected` with the cursor at `cursor` at the same look: a
// terminal may show the right text while the cursor still moves (wine redraws in steps). Returns the
// last look, which is that unless the deadline passed.
ShownScreen wait_for_screen_and_cursor(const TmuxSession& session, const std::vector<std::string>& expected,
                                       std::pair<int, int> cursor,
                                       std::chrono::seconds deadline = std::chrono::seconds(20));

// What a program that waits for Enter showed while it waited, and what it left when it ended.
struct EnterRun {
    std::vector<std::string> screen;  // the last visible screen seen while waiting, padded like wait_for_screen's
    std::pair<int, int> cursor;       // the cursor then, as cursor_position gives it
    std::optional<int> exit_status;   // nothing if the program did not end in time after Enter
    std::vector<std::string> left;    // scrollback and screen after it ended, as capture_all gives them
};

// Waits until the visible screen equals `expected` with the cursor at `cursor` (or the deadline passes),
// types Enter, and waits for the program to end.
EnterRun press_enter_when_shown(const TmuxSession& session, const std::vector<std::string>& expected,
                                std::pair<int, int> cursor, std::chrono::seconds deadline = std::chrono::seconds(20));

// The name of the terminal the pane runs on ("/dev/pts/N").
std::string pane_terminal(const TmuxSession& session);

// The pane's terminal settings as `stty -g` prints them, read from outside the program.
std::string terminal_settings(const TmuxSession& session);

// Resizes the pane (its window) to width x height, as a user dragging the terminal's corner would.
void resize_pane(const TmuxSession& session, int width, int height);

// Resizes the pane to each of `sizes` (width, height) in turn and then blanks it, the cursor at its top
// left, before anything the program writes in answer is shown: a terminal that loses what it shows on
// a change of size (GNU screen and urxvt may blank the window as it shrinks).
void resize_pane_blanking(const TmuxSession& session, const std::vector<std::pair<int, int>>& sizes);

// From now on appends every byte the program writes to the pane to the file `path`; "" stops it.
void copy_output(const TmuxSession& session, const std::string& path);

// The path of a built program: in `directory` when one is given, else in this build tree or where
// TEST_PROGRAM_DIR names; the file name ends in TEST_PROGRAM_SUFFIX when it is set (".exe" for the
// Windows edition).
std::string program_path(const std::string& name, const std::string& directory = "");

// The shell command that starts a built program: its path, quoted, after the command TEST_PROGRAM_RUNNER
// names when it is set ("wine"), so that the same tests run the Windows edition under wine. A test
// that types Ctrl+C runs it by exec: a shell left waiting for it would end by the same Ctrl+C.
std::string program_command(const std::string& name, const std::string& directory = "");
