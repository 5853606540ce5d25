// The Windows edition's screen and modes on a stand-in console: what the Windows layer asks of the
// console (cursor moves, UTF-16 text, fills, modes and code pages), checked on any system. The stand-in
// keeps a console's buffer, its window and cursor as the Win32 console does in processed output without
// the wrap at the end of a line: a carriage return goes to column 0, a backspace one column left unless
// in column 0, a line feed to the start of the next line (the window following the cursor down), and a
// glyph in the last column stays there.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/output.hpp"
#include "console/platform.hpp"
#include "console/testing/memory_console.hpp"
#include "console/testing/raw_text.hpp"
#include "console/windows/console_calls.hpp"
#include "console/windows/console_modes.hpp"
#include "console/windows/console_screen.hpp"
#include "testsupport/screens.hpp"

namespace console_internal::windows_console {
ConsoleCalls console_calls;  // the stand-in's, put in place by each test
}

using namespace console_internal;

namespace {

using windows_console::ConsoleWindow;
using windows_console::Handle;

constexpr int console_width = 80;
constexpr int buffer_height = 100;

struct StandInConsole {
    char16_t cells[buffer_height][console_width];
    std::uint16_t attributes[buffer_height][console_width];
    int top = 10;  // the window's first line in the buffer, so that positions must count from it
    int height = 25;
    int x = 0;
    int y = 10;
    std::uint16_t text_attributes = 0x1e;
    std::uint32_t modes[3] = {0x1f7, 0x3, 0x3};  // as a console starts: line input with echo, wrap
    unsigned input_code_page = 437;
    unsigned output_code_page = 437;
    bool refuses_modes = false;
    int input_discards[3] = {};             // FlushConsoleInputBuffer calls, by descriptor
    std::vector<std::string> cursor_moves;  // "x,y" of every SetConsoleCursorPosition
    std::u16string text;                    // every unit written to standard output's console
    std::u16string errors;                  // to standard error's
};

StandInConsole stand_in;
int handles[3];

int fd_of(Handle console) { return static_cast<int>(static_cast<int*>(console) - handles); }

Handle standard_handle(int fd) { return &handles[fd]; }

void move_down() {
    ++stand_in.y;
    if (stand_in.y >= stand_in.top + stand_in.height) ++stand_in.top;
}

bool write_text(Handle console, const char16_t* text, int count, int* written) {
    *written = count;
    if (fd_of(console) == 2) {
        stand_in.errors.append(text, static_cast<std::size_t>(count));
        return true;
    }
    stand_in.text.append(text, static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        switch (text[i]) {
        case u'\r': stand_in.x = 0; break;
        case u'\b': stand_in.x = stand_in.x > 0 ? stand_in.x - 1 : 0; break;
        case u'\a': break;
        case u'\n':
            stand_in.x = 0;
            move_down();
            break;
        default:
            stand_in.cells[stand_in.y][stand_in.x] = text[i];
            stand_in.attributes[stand_in.y][stand_in.x] = stand_in.text_attributes;
            if (stand_in.x < console_width - 1) ++stand_in.x;
        }
    }
    return true;
}

bool get_window(Handle, ConsoleWindow* window) {
    *window = ConsoleWindow{0,          stand_in.top, console_width - 1,       stand_in.top + stand_in.height - 1,
                            stand_in.x, stand_in.y,   stand_in.text_attributes};
    return true;
}

bool set_cursor(Handle, int x, int y) {
    stand_in.cursor_moves.push_back(std::to_string(x) + "," + std::to_string(y));
    stand_in.x = x;
    stand_in.y = y;
    return true;
}

bool fill(Handle, char16_t character, std::uint16_t attributes, int count, int x, int y) {
    for (int i = 0; i < count; ++i) {
        stand_in.cells[y][x + i] = character;
        stand_in.attributes[y][x + i] = attributes;
    }
    return true;
}

bool get_mode(Handle console, std::uint32_t* mode) {
    *mode = stand_in.modes[fd_of(console)];
    return true;
}

bool set_mode(Handle console, std::uint32_t mode) {
    if (stand_in.refuses_modes) return false;
    stand_in.modes[fd_of(console)] = mode;
    return true;
}

unsigned input_code_page() { return stand_in.input_code_page; }
unsigned output_code_page() { return stand_in.output_code_page; }

bool set_input_code_page(unsigned code_page) {
    stand_in.input_code_page = code_page;
    return true;
}

bool set_output_code_page(unsigned code_page) {
    stand_in.output_code_page = code_page;
    return true;
}

bool discard_input(Handle console) {
    ++stand_in.input_discards[fd_of(console)];
    return true;
}

int last_error() { return EIO; }

constexpr windows_console::ConsoleCalls stand_in_calls = {
    .standard_handle = standard_handle,
    .write_text = write_text,
    .get_window = get_window,
    .set_cursor = set_cursor,
    .fill = fill,
    .get_mode = get_mode,
    .set_mode = set_mode,
    .input_code_page = input_code_page,
    .output_code_page = output_code_page,
    .set_input_code_page = set_input_code_page,
    .set_output_code_page = set_output_code_page,
    .discard_input = discard_input,
    .last_error = last_error,
};

void start_stand_in() {
    stand_in = StandInConsole{};
    // What an earlier program left, up to the window's bottom: the clear must blank it. Below it the
    // buffer is blank, as the window reaches the lines a console has not written yet.
    for (int y = 0; y < buffer_height; ++y)
        for (char16_t& cell : stand_in.cells[y]) cell = y < stand_in.top + stand_in.height ? u'.' : u' ';
    windows_console::console_calls = stand_in_calls;
}

std::string utf8_of_units(const char16_t* units, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        const unsigned code = units[i];
        if (code < 0x80) {
            text += static_cast<char>(code);
        } else if (code < 0x800) {
            text += static_cast<char>(0xc0 | (code >> 6));
            text += static_cast<char>(0x80 | (code & 0x3f));
        } else {
            text += static_cast<char>(0xe0 | (code >> 12));
            text += static_cast<char>(0x80 | ((code >> 6) & 0x3f));
            text += static_cast<char>(0x80 | (code & 0x3f));
        }
    }
    return text;
}

// The window's lines as UTF-8, trailing blanks dropped.
std::vector<std::string> window_lines() {
    std::vector<std::string> lines;
    for (int y = stand_in.top; y < stand_in.top + stand_in.height; ++y) {
        std::string line = utf8_of_units(stand_in.cells[y], console_width);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Runs `body` on the in-memory console with the Windows layer's screen operations performed on the
// stand-in console.
MemoryRun run_on_console(const std::function<void()>& body, const std::vector<std::string>& keys) {
    start_stand_in();
    EXPECT_EQ(windows_console::enter_console_modes(true, true), 0);
    platform.screen = &windows_console::console_screen;
    MemoryScript script;
    script.chunks = keys;
    MemoryRun run = run_script(body, script);
    platform.screen = native_platform.screen;
    windows_console::give_back_console_modes();
    return run;
}

void rows_and_a_typed_line() {
    clear_screen();
    for (int i = 1; i <= 3; ++i) {
        write_text("строка"_t, 0);
        write_int(i, 4);
        end_line();
        check_io();
    }
    write_char('>', 0);
    wait_enter();
}

}  // namespace

TEST(WindowsConsole, ShowsTheScreenTheTerminalEncoderShows) {
    struct Case {
        const char* name;
        void (*body)();
        std::vector<std::string> keys;
    };
    const Case cases[] = {
        {"rows and a typed line", rows_and_a_typed_line, {"ab", "\r"}},
        // Typed past the last column, then taken back across the wrap, one by one and all at once.
        {"a wrapped line, Backspace", rows_and_a_typed_line, {std::string(90, 'x'), "\x7f\x7f\x7f", "y\r"}},
        {"a wrapped line, Escape", rows_and_a_typed_line, {std::string(85, 'x'), "\x1b", "z\r"}},
        {"scrolled",
         [] {
             clear_screen();
             for (int i = 1; i <= 30; ++i) {
                 write_int(i, 3);
                 end_line();
             }
             write_char('>', 0);
             wait_enter();
         },
         {"ok\r"}},
        {"every byte",
         [] {
             clear_screen();
             for (int byte = 0; byte < 256; ++byte) {
                 write_char(static_cast<unsigned char>(byte), 0);
                 if (byte % 16 == 15) end_line();
             }
             wait_enter();
         },
         {"\r"}},
        {"a line feed keeps the column",
         [] {
             clear_screen();
             write_text("ab"_t, 0);
             write_char(10, 0);
             write_text("cd"_t, 0);
             write_char(8, 0);
             write_char('e', 0);
             wait_enter();
         },
         {"\r"}},
    };
    for (const Case& c : cases) {
        const MemoryRun terminal = run_in_memory(c.body, c.keys);
        const MemoryRun console = run_on_console(c.body, c.keys);
        EXPECT_EQ(console.output, "") << c.name << ": nothing of the screen goes through the platform's write";
        EXPECT_EQ(window_lines(), terminal.lines) << c.name;
        EXPECT_EQ(stand_in.x + 1, terminal.column) << c.name;
        EXPECT_EQ(stand_in.y - stand_in.top + 1, terminal.line) << c.name;
    }
}

TEST(WindowsConsole, GlyphsGoAsUtf16AndTheClearBlanksTheWindowInTheTextsColours) {
    const MemoryRun run = run_on_console(
        [] {
            clear_screen();
            write_text(make_text<8>(std::string("\x01\x80\xa6\xb0\xf0\xff\x00 ", 8)), 0);
            end_program(0);
        },
        {});
    EXPECT_EQ(run.exit_status, 0);
    EXPECT_EQ(stand_in.text, u"\u263a\u0410\u0436\u2591\u0401\u00a0  ");
    EXPECT_EQ(stand_in.cursor_moves.front(), "0,10") << "the clear homes the cursor in the window";
    for (int y = stand_in.top; y < stand_in.top + stand_in.height; ++y) {
        for (int x = 0; x < console_width; ++x) {
            if (y == stand_in.top && x < 8) continue;
            EXPECT_EQ(stand_in.cells[y][x], u' ') << x << "," << y;
            EXPECT_EQ(stand_in.attributes[y][x], stand_in.text_attributes) << x << "," << y;
        }
    }
    EXPECT_EQ(stand_in.cells[stand_in.top - 1][0], u'.') << "only the window is blanked";
}

TEST(WindowsConsole, BackspaceAtTheStartOfALineMovesTheCursorInTheWindowNotTheBuffer) {
    // 81 letters after the prompt on the fourth line: the last two on the fifth; the third Backspace
    // goes up to the last column of the fourth, counted from the window's top, and blanks it there.
    run_on_console([] { rows_and_a_typed_line(); }, {std::string(81, 'x'), "\x7f\x7f\x7f", "\r"});
    const std::string last_column = std::to_string(console_width - 1) + "," + std::to_string(stand_in.top + 3);
    bool moved_there_twice = false;
    for (std::size_t i = 1; i < stand_in.cursor_moves.size(); ++i)
        moved_there_twice = moved_there_twice ||
                            (stand_in.cursor_moves[i - 1] == last_column && stand_in.cursor_moves[i] == last_column);
    EXPECT_TRUE(moved_there_twice) << "cursor to " << last_column << ", a blank, back to " << last_column;
    EXPECT_EQ(window_lines()[3], ">" + std::string(78, 'x'));
}

TEST(WindowsConsole, ModesAndCodePagesAreSetForTheProgramAndPutBack) {
    struct Case {
        const char* name;
        bool input_console;
        bool output_console;
        std::uint32_t input_mode, output_mode;  // in the program's mode
    };
    const Case cases[] = {
        // Keys one at a time without echo, resizes reported, Ctrl+C signalled, quick edit kept.
        {"both consoles", true, true, 0x00c9, 0x0001},
        {"keys from a pipe", false, true, 0x01f7, 0x0001},
        {"output to a file", true, false, 0x00c9, 0x0003},
    };
    for (const Case& c : cases) {
        start_stand_in();
        ASSERT_EQ(windows_console::enter_console_modes(c.input_console, c.output_console), 0) << c.name;
        EXPECT_EQ(stand_in.modes[0], c.input_mode) << c.name;
        EXPECT_EQ(stand_in.modes[1], c.output_mode) << c.name;
        EXPECT_EQ(stand_in.input_code_page, 866u) << c.name;
        EXPECT_EQ(stand_in.output_code_page, 866u) << c.name;
        EXPECT_EQ(windows_console::output_in_program_mode, c.output_console) << c.name;
        windows_console::give_back_console_modes();
        windows_console::give_back_console_modes();  // twice, as a stop after a stop does
        EXPECT_EQ(stand_in.modes[0], 0x01f7u) << c.name;
        EXPECT_EQ(stand_in.modes[1], 0x0003u) << c.name;
        EXPECT_EQ(stand_in.input_code_page, 437u) << c.name;
        EXPECT_EQ(stand_in.output_code_page, 437u) << c.name;
        EXPECT_FALSE(windows_console::output_in_program_mode) << c.name;
    }
    start_stand_in();
    stand_in.refuses_modes = true;
    EXPECT_EQ(windows_console::enter_console_modes(true, true), EIO) << "a console that refuses its modes";
}

TEST(WindowsConsole, TheKeysAKeyboardConsoleStillHoldsAreDroppedOnTheWayOut) {
    for (const bool input_console : {true, false}) {
        start_stand_in();
        ASSERT_EQ(windows_console::enter_console_modes(input_console, true), 0);
        EXPECT_EQ(stand_in.input_discards[0], 0) << "nothing dropped while the program runs";
        windows_console::give_back_console_modes();
        EXPECT_EQ(stand_in.input_discards[0], input_console ? 1 : 0) << (input_console ? "console" : "pipe");
        EXPECT_EQ(stand_in.input_discards[1] + stand_in.input_discards[2], 0);
    }
}

TEST(WindowsConsole, TheWindowSizeIsTheWindowsNotTheBuffers) {
    for (const int height : {25, 30, 12}) {
        start_stand_in();
        stand_in.height = height;
        int columns = 0;
        int lines = 0;
        ASSERT_EQ(windows_console::console_window_size(1, &columns, &lines), 0) << height;
        EXPECT_EQ(columns, console_width) << height;
        EXPECT_EQ(lines, height) << "a window of " << height << " lines in a buffer of " << buffer_height;
    }
}

TEST(WindowsConsole, AReportIsWrittenAsItsUtf16) {
    start_stand_in();
    const std::string report = "Runtime error 202 at сортировка.exe+0x1a2b.\n";
    EXPECT_EQ(windows_console::write_utf8_text(standard_handle(2),
                                               reinterpret_cast<const unsigned char*>(report.data()), report.size()),
              static_cast<std::ptrdiff_t>(report.size()));
    EXPECT_EQ(stand_in.errors,
              u"Runtime error 202 at \u0441\u043e\u0440\u0442\u0438\u0440\u043e\u0432\u043a\u0430.exe+0x1a2b.\n");
}
