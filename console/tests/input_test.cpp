// The console's keys and line input on the in-memory console: key codes, the typed line and its
// editing, the end of input, a stop between the wait and the read, and Ctrl+C, Ctrl+Z and Ctrl+\ as
// keys and as signals.
#include "console/console.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <string>
#include <vector>

#include "console/platform.hpp"
#include "console/testing/memory_console.hpp"
#include "console/tests/numbered_lines.hpp"
#include "testsupport/screens.hpp"

namespace {

// A prompt, a typed line and the program's normal end.
void a_line_then_the_end() {
    write_char('>', 0);
    wait_enter();
    end_program(0);
}

}  // namespace

TEST(ConsoleKeys, ReadKeyGivesCodesThenEndsAtTheEndOfInput) {
    std::vector<int> codes;
    const MemoryRun run = run_in_memory(
        [&] {
            for (;;) codes.push_back(read_key());
        },
        {"a\x1b[A", "\x1b", "ж"});
    EXPECT_EQ(codes, (std::vector<int>{'a', 0, 72, 27, 0xA6}));
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(run.error_report, "");
}

TEST(ConsoleKeys, WaitEnterEchoesEditsAndEndsTheLine) {
    struct Case {
        std::vector<std::string> keys;
        std::string shown;
        int keys_left;
    };
    const std::vector<Case> cases = {
        {{"ab\r"}, ">ab", 0},
        {{"abc\x7f\x7f"
          "d\r"},
         ">ad",
         0},
        {{"abc\x1b", "x\r"}, ">x", 0},
        {{"a\x1b[Ab\r"}, ">ab", 0},
        {{"\x01\x02\tq\r"}, ">q", 0},
        {{std::string("a\0b\0\0c\r", 7)}, ">abc", 0},  // NUL bytes: no key after them is lost
        {{"ok"}, ">ok", 0},                            // the end of input ends the line like Enter
        {{"a\rrest"}, ">a", 4},                        // nothing after Enter is read
        // Alt+Backspace and Alt+Enter are Alt keys: the line stays, and only Enter ends it.
        {{"ab\x1b\x7f"
          "c\r"},
         ">abc",
         0},
        {{"ab\x1b\b"
          "c\r"},
         ">abc",
         0},
        {{"ab\x1b\r"
          "c\r"},
         ">abc",
         0},
    };
    for (const auto& c : cases) {
        const MemoryRun run = run_in_memory(
            [] {
                write_char('>', 0);
                wait_enter();
            },
            c.keys);
        EXPECT_EQ(run.lines[0], c.shown) << c.keys[0];
        EXPECT_EQ(run.line, 2);
        EXPECT_EQ(run.column, 1);
        EXPECT_EQ(run.keys_left, c.keys_left);
    }
}

TEST(ConsoleKeys, WaitEnterKeepsAtMost126Characters) {
    const std::string paste(10000, 'w');
    const MemoryRun run = run_in_memory([] { wait_enter(); }, {paste + "\r"}, 200, 5);
    EXPECT_EQ(run.lines[0], std::string(126, 'w'));
    EXPECT_EQ(run.line, 2);
}

TEST(ConsoleKeys, BackspaceAndEscapeTakeBackALineThatWrapped) {
    struct Case {
        const char* name;
        int lines_before;  // written before the prompt, on a 20x5 screen
        std::vector<std::string> keys;
        std::vector<std::string> seen;  // all lines, scrolled off ones first
    };
    const std::string wrapped(25, 'x');
    const Case cases[] = {
        {"Escape after a wrap", 0, {wrapped, "\x1b", "ok"}, {">ok"}},
        {"Backspace back over the wrap",
         0,
         {std::string(22, 'x') + "\x7f\x7f\x7f\x7f"},
         {std::string(">").append(18, 'x')}},
        {"Escape after a wrap that scrolled",
         4,
         {wrapped, "\x1b", "ok"},
         {"строка 1", "строка 2", "строка 3", "строка 4", ">ok"}},
        {"Backspace after a wrap that scrolled",
         4,
         {std::string(21, 'x') + "\x7f\x7f\x7f"},
         {"строка 1", "строка 2", "строка 3", "строка 4", std::string(">").append(18, 'x')}},
    };
    for (const Case& c : cases) {
        // The end of input is Enter: the screen is seen as the editing left it, plus a line end.
        MemoryScript script;
        script.chunks = c.keys;
        script.width = 20;
        script.height = 5;
        int lines_before = c.lines_before;
        const MemoryRun run = run_script(
            [&] {
                write_numbered_lines(lines_before);
                write_char('>', 0);
                check_io();
                wait_enter();
            },
            script);
        EXPECT_EQ(all_lines(run), c.seen) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
    }
}

TEST(ConsoleKeys, AStopBetweenTheWaitAndTheReadNeverLeavesTheReadToTheTerminalsLineMode) {
    // Ctrl+Z after the wait found a key puts the terminal's own line mode back; a read made in it
    // would wait for a whole line, with the continue never acted on. Each read in turn meets the stop.
    for (int read = 1; read <= 3; ++read) {
        MemoryScript script;
        script.chunks = {"ab", "\r"};
        script.stopped_before_read = read;
        const MemoryRun run = run_script(
            [] {
                clear_screen();
                write_char('>', 0);
                wait_enter();
                end_program(0);
            },
            script);
        EXPECT_FALSE(run.read_in_line_mode) << "stopped before read " << read;
        EXPECT_EQ(run.exit_status, 0) << "stopped before read " << read;
        EXPECT_EQ(run.lines[0], ">ab") << "stopped before read " << read;
        EXPECT_EQ(run.line, 2) << "stopped before read " << read;
        EXPECT_TRUE(run.modes_restored) << "stopped before read " << read;
    }
}

TEST(ConsoleKeys, FromAPipeNothingIsTimedAndTheEndOfInputEndsWhatIsHeld) {
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // a pause between two
        bool from_terminal;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {"Escape, a pause, [A from a pipe", {"\x1b", "[A"}, false, {0, 72}},
        {"Escape, a pause, [A on a terminal", {"\x1b", "[A"}, true, {27, '[', 'A'}},
        {"a Cyrillic letter split by a pause, from a pipe", {"\xd0", "\xb6"}, false, {0xA6}},
        {"a Cyrillic letter split by a pause, on a terminal", {"\xd0", "\xb6"}, true, {0xA6}},
        {"a pipe ending after Escape", {"a\x1b"}, false, {'a', 27}},
        {"a pipe ending inside a sequence", {"a\x1b[1;"}, false, {'a'}},
    };
    for (const Case& c : cases) {
        std::vector<int> codes;
        MemoryScript script;
        script.chunks = c.chunks;
        script.keys_from_terminal = c.from_terminal;
        const MemoryRun run = run_script(
            [&] {
                for (;;) codes.push_back(read_key());
            },
            script);
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(run.exit_status, 0) << c.name;
    }
}

namespace {

// Writes ">" on a cleared screen, waits for a line if `line`, then reads keys into `codes` until the
// input ends.
MemoryRun run_prompt_and_keys(const MemoryScript& script, bool line, std::vector<int>& codes) {
    return run_script(
        [&] {
            clear_screen();
            write_char('>', 0);
            check_io();
            if (line) wait_enter();
            for (;;) codes.push_back(read_key());
        },
        script);
}

}  // namespace

TEST(ConsoleKeys, CtrlCOnTheTerminalEndsAtOnceAndDropsWhatWasTypedWithIt) {
    // The terminal makes Ctrl+C a signal: the byte is never read, and neither is anything typed with it.
    struct Case {
        const char* name;
        std::vector<std::string> chunks;  // a pause between two
        bool line;                        // waits for Enter, else reads single keys
        std::string shown;                // the first line at the end
    };
    const Case cases[] = {
        {"at a line prompt", {"ab", "\x03"}, true, ">ab^C"},
        {"typed with keys before and after it",
         {"ab",
          "c\x03"
          "d\r"},
         true,
         ">ab^C"},
        {"while single keys are read", {"1", "\x03"}, false, ">^C"},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = c.chunks;
        std::vector<int> codes;
        const MemoryRun run = run_prompt_and_keys(script, c.line, codes);
        EXPECT_EQ(run.exit_status, 255) << c.name;
        EXPECT_EQ(run.lines[0], c.shown) << c.name;
        EXPECT_EQ(run.line, 2) << c.name;
        EXPECT_EQ(run.column, 1) << c.name;
        EXPECT_EQ(run.keys_left, 0) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
        EXPECT_EQ(codes, c.line ? std::vector<int>{} : std::vector<int>{'1'}) << c.name;
    }
}

TEST(ConsoleKeys, WhatTheTerminalHoldsUnreadIsDroppedAtTheEndButAPipesRestStays) {
    // A paste is read a piece at a time: what the program has not taken when it ends would be read by
    // the shell next and its lines run. The rest of a pipe is for whoever reads it next.
    struct Case {
        const char* name;
        bool from_terminal;
        int failing_read;  // the N-th read fails (a failure stop), or 0
        int status;
        int keys_left;
    };
    const Case cases[] = {
        {"the normal end", true, 0, 0, 0},
        {"the normal end, from a pipe", false, 0, 0, 5},
        {"a failure stop", true, 2, 5, 0},
        {"a failure stop, from a pipe", false, 2, 5, 6},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {"a\recho\r"};
        script.keys_from_terminal = c.from_terminal;
        script.failing_read = c.failing_read;
        const MemoryRun run = run_script(a_line_then_the_end, script);
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(run.keys_left, c.keys_left) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
    }
}

TEST(ConsoleKeys, OnATerminalOfAnotherSessionCtrlCIsAKeyThatStopsTheProgram) {
    struct Case {
        const char* name;
        bool foreign;
        bool keys_signal;  // the program mode has the terminal signal Ctrl+C
        int status;
        const char* shown;
    };
    // On its own terminal the terminal makes Ctrl+C a signal; on another session's it must not, and the
    // byte read is taken for the same stop.
    const Case cases[] = {
        {"own terminal", false, true, 255, ">ab^C"},
        {"another session's terminal", true, false, 255, ">ab^C"},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {"ab", "\x03z\r"};
        script.foreign_terminal = c.foreign;
        const MemoryRun run = run_script(a_line_then_the_end, script);
        EXPECT_EQ(run.keys_signal, c.keys_signal) << c.name;
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(run.lines[0], c.shown) << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
    }
}

TEST(ConsoleKeys, OnATerminalOfAnotherSessionCtrlZAndCtrlBackslashAreIgnoredKeys) {
    for (const bool foreign : {false, true}) {
        std::vector<int> codes;
        MemoryScript script;
        script.chunks = {
            "a\x1a"
            "b\x1c"
            "c"};
        script.foreign_terminal = foreign;
        run_script(
            [&] {
                for (;;) codes.push_back(read_key());
            },
            script);
        // On its own terminal a byte 26 or 28 that is read was typed with the terminal's signals off.
        const std::vector<int> expected =
            foreign ? std::vector<int>{'a', 'b', 'c'} : std::vector<int>{'a', 26, 'b', 28, 'c'};
        EXPECT_EQ(codes, expected) << foreign;
    }
}

// Ctrl+C, Ctrl+Z and Ctrl+\ in the forms that tell their modifiers (kitty's CSI u, xterm's
// modifyOtherKeys) pass the terminal's line discipline: the console does what the terminal does for
// their bytes, on its own terminal a signal, on another session's terminal the key where its byte
// is one (Ctrl+C) and nothing where it is not (Ctrl+Z, Ctrl+\\), from a pipe the key.
TEST(ConsoleKeys, CtrlCZAndBackslashAsSequencesDoWhatTheirBytesDo) {
    struct Case {
        const char* name;
        std::string keys;
        bool foreign;
        bool from_terminal;
        bool redrawn;  // stopped and continued: the screen drawn again
        int status;
        std::vector<int> codes;  // what read_key gave
    };
    const Case cases[] = {
        {"kitty's Ctrl+C", "a\x1b[99;5ub", false, true, false, 255, {'a'}},
        {"xterm's modifyOtherKeys Ctrl+C", "a\x1b[27;5;99~b", false, true, false, 255, {'a'}},
        {"Ctrl+Break as kitty's Ctrl+Pause", "a\x1b[57362;5ub", false, true, false, 255, {'a'}},
        {"Ctrl+C on another session's terminal", "a\x1b[99;5ub", true, true, false, 255, {'a'}},
        {"Ctrl+C from a pipe: the key", "a\x1b[99;5ub", false, false, false, 0, {'a', 3, 'b'}},
        {"kitty's Ctrl+Z: a stop", "a\x1b[122;5ub", false, true, true, 0, {'a', 'b'}},
        {"modifyOtherKeys Ctrl+Z: a stop", "a\x1b[27;5;122~b", false, true, true, 0, {'a', 'b'}},
        {"Ctrl+Z on another session's terminal: ignored", "a\x1b[122;5ub", true, true, false, 0, {'a', 'b'}},
        {"Ctrl+Z from a pipe: the key", "a\x1b[122;5ub", false, false, false, 0, {'a', 26, 'b'}},
        {"kitty's Ctrl+\\: the end by SIGQUIT", "a\x1b[92;5ub", false, true, false, 128 + SIGQUIT, {'a'}},
        {"Ctrl+\\ on another session's terminal: ignored", "a\x1b[92;5ub", true, true, false, 0, {'a', 'b'}},
    };
    for (const Case& c : cases) {
        MemoryScript script;
        script.chunks = {c.keys};
        script.foreign_terminal = c.foreign;
        script.keys_from_terminal = c.from_terminal;
        std::vector<int> codes;
        const MemoryRun run = run_prompt_and_keys(script, false, codes);
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(run.lines[0], c.status == 255 ? ">^C" : ">") << c.name;
        EXPECT_EQ(run.output.find("\x1b[H\x1b[2J", 1) != std::string::npos, c.redrawn) << c.name;
        if (c.from_terminal) {
            EXPECT_TRUE(run.modes_restored) << c.name;
        }
    }
}

namespace {

// Stand-ins for the keyboard's reads that give several keys at once, where the in-memory terminal gives
// one byte a read: a terminal's bytes, and a keyboard's key events (as the Windows console gives them).
std::string bytes_at_once;
std::vector<KeyPress> presses_at_once;

std::ptrdiff_t read_bytes_at_once(int, void* data, std::size_t count) {
    const std::size_t size = std::min(count, bytes_at_once.size());
    std::memcpy(data, bytes_at_once.data(), size);
    bytes_at_once.erase(0, size);
    return static_cast<std::ptrdiff_t>(size);  // 0 once all are read: the end of input
}

int read_presses_at_once(int, KeyPress* keys, int count) {
    if (presses_at_once.empty()) {  // a keyboard never ends: a read too many fails
        errno = EIO;
        return -1;
    }
    const int size = std::min(count, static_cast<int>(presses_at_once.size()));
    std::copy_n(presses_at_once.begin(), size, keys);
    presses_at_once.erase(presses_at_once.begin(), presses_at_once.begin() + size);
    return size;
}

KeyPress key_of(std::initializer_list<unsigned char> codes, unsigned char control = 0) {
    KeyPress key;
    for (const unsigned char code : codes) key.codes[key.count++] = code;
    key.control = control;
    return key;
}

}  // namespace

// What one read brings is acted on up to a break, whether it is a terminal's bytes or a keyboard's key
// events: a Ctrl+\ read with a Ctrl+C before it is no quit. Each read's keys are queued in order.
TEST(ConsoleKeys, WhatOneReadBringsIsActedOnUpToABreak) {
    struct Case {
        const char* name;
        std::string bytes;  // read at once; where empty, the key events below instead
        std::vector<KeyPress> presses;
        int status;
        std::vector<int> codes;  // what read_key gave
    };
    const KeyPress ctrl_c = key_of({}, 3);
    const KeyPress ctrl_backslash = key_of({}, 28);
    const Case cases[] = {
        {"Ctrl+C then Ctrl+\\ as sequences", "a\x1b[99;5u\x1b[92;5ub", {}, 255, {'a'}},
        {"Ctrl+\\ alone as a sequence: the quit", "a\x1b[92;5ub", {}, 128 + SIGQUIT, {}},
        {"Ctrl+Break then Ctrl+\\ as key events",
         "",
         {key_of({'a'}), ctrl_c, ctrl_backslash, key_of({'b'})},
         255,
         {'a'}},
        {"Ctrl+\\ alone as a key event: the quit", "", {key_of({'a'}), ctrl_backslash}, 128 + SIGQUIT, {}},
        {"key events' codes in order, up to a read that fails",
         "",
         {key_of({'a'}), key_of({0, 72}), key_of({0x86})},
         EIO,
         {'a', 0, 72, 0x86}},
    };
    for (const Case& c : cases) {
        bytes_at_once = c.bytes;
        presses_at_once = c.presses;
        MemoryScript script;
        script.chunks = {"x"};  // never read: only for the wait to find keys ready
        std::vector<int> codes;
        const MemoryRun run = run_script(
            [&] {
                if (c.bytes.empty())
                    console_internal::platform.read_key_events = read_presses_at_once;
                else
                    console_internal::platform.read = read_bytes_at_once;
                write_char('>', 0);
                check_io();
                for (;;) codes.push_back(read_key());
            },
            script);
        EXPECT_EQ(run.exit_status, c.status) << c.name;
        EXPECT_EQ(codes, c.codes) << c.name;
        EXPECT_EQ(run.lines[0], c.status == 255 ? ">^C" : ">") << c.name;
        EXPECT_TRUE(run.modes_restored) << c.name;
    }
}

// At a line prompt every other modified key in those forms is one key that adds nothing; Enter,
// Backspace and Escape in them are those keys.
TEST(ConsoleKeys, WaitEnterTakesTheModifiedKeysOfEveryFormAsTheKeysThemselves) {
    struct Case {
        std::string keys;
        std::string shown;
    };
    const Case cases[] = {
        {"ab\x1b[97;7u\x1b[97;9u\x1b[110;3u\x1b[1090;3u\x1b[27;3;110~\x1b[9;3u\x1b[27;3u\x1b[57376uc\r", ">abc"},
        {"ab\x1b[127u"
         "c\x1b[127;5u"
         "d\x1b[13u",
         ">ad"},
        {"ab\x1b[27uc\x1b[27;5;13~", ">c"},
        {"ab\x1b[97;2u\x1b[1090u\x1b[1090;2u\x1b[27;2;33~\x1b[106;5u", ">abAтТ!"},
        {"ab\xc3\x91\xc2\x82\x1b[1090;3:3u\x1b[13;3u\x1b[127;3uc\r", ">abc"},
    };
    for (const auto& c : cases) {
        const MemoryRun run = run_in_memory(
            [] {
                write_char('>', 0);
                wait_enter();
            },
            {c.keys});
        EXPECT_EQ(run.lines[0], c.shown) << c.keys;
        EXPECT_EQ(run.line, 2) << c.keys;
        EXPECT_EQ(run.exit_status, 0) << c.keys;
    }
}
