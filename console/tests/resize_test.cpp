// A window that changes its size while the program waits, on a terminal that blanks its window at every
// change of size and puts the cursor at its top left, as GNU screen and urxvt may: whatever the sizes,
// the screen must come back, or the user sees an empty window and typing lands at its top left.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console.hpp"
#include "console/testing/memory_console.hpp"

namespace {

// A row, then a prompt for a typed line: a screen that fits in any window of 4x3 or more.
void a_row_then_a_prompt() {
    clear_screen();
    write_text("ряд"_t, 0);
    end_line();
    write_char('>', 0);
    check_io();
    wait_enter();
}

// "a", "b" and "c" typed one at a time, then Enter: the window changes before "b" or "c".
MemoryScript typed_abc_on_a_blanking_terminal() {
    MemoryScript script;
    script.chunks = {"a", "b", "c\r"};
    script.blanks_on_resize = true;
    return script;
}

// The row, the typed line and the cursor below them, as any window of 4x3 or more shows them.
void expect_row_and_line_shown(const MemoryRun& run, const std::string& label) {
    ASSERT_GE(run.lines.size(), 3u) << label;
    EXPECT_EQ(run.lines[0], "ряд") << label;
    EXPECT_EQ(run.lines[1], ">abc") << label;
    EXPECT_EQ(run.lines[2], "") << label;
    EXPECT_EQ(run.line, 3) << label;
    EXPECT_EQ(run.column, 1) << label;
}

}  // namespace

TEST(ConsoleResize, OnATerminalThatBlanksAtEveryChangeOfSizeTheScreenComesBack) {
    struct Case {
        const char* name;
        std::vector<WindowChange> changes;
    };
    const Case cases[] = {
        {"shrunk, the screen still fitting", {{1, 59, 14, false}}},
        {"grown", {{1, 132, 43, false}}},
        {"grown, then back to its size", {{1, 132, 43, false}, {2, 80, 25, false}}},
        // Two changes before one look: one signal, and the size read after it is the one before.
        {"shrunk and grown back at once", {{1, 60, 15, false}, {1, 80, 25, false}}},
        {"grown and shrunk at once", {{1, 132, 43, false}, {1, 79, 24, false}}},
        {"shrunk below the cursor's line, grown back", {{1, 40, 2, false}, {2, 80, 25, false}}},
    };
    for (const Case& c : cases) {
        MemoryScript script = typed_abc_on_a_blanking_terminal();
        script.window_changes = c.changes;
        expect_row_and_line_shown(run_script(a_row_then_a_prompt, script), c.name);
    }
}

TEST(ConsoleResize, AWindowThatChangesWhileARedrawIsOnItsWayIsRedrawnForItsNewSize) {
    // The first write is the screen up to the prompt, the second the echo of "a"; the third is the
    // redraw for 60x15, after which the window takes 132x43 with no signal of its own.
    MemoryScript script = typed_abc_on_a_blanking_terminal();
    script.window_changes = {{1, 60, 15, false}};
    script.quiet_window_changes = {{3, 132, 43}};
    const MemoryRun run = run_script(a_row_then_a_prompt, script);
    EXPECT_EQ(run.lines.size(), 43u);
    expect_row_and_line_shown(run, "60x15, then 132x43 during its redraw");
}
