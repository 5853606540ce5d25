// terminal_steps.hpp: hashprobe's keys as a user presses them in an 80x25 terminal, each with the whole
// screen and the cursor line it leads to, from the menu at start to its exit item. The one table of
// them: the end-to-end test in tmux and the page's test in a browser both go through it (the page's
// through web/tests/expected_screens_json.cpp).
#pragma once

#include <string>
#include <vector>

#include "hashprobe/tests/expected_screens.hpp"

struct TerminalStep {
    const char* key;  // by tmux's name, or literally
    const std::vector<std::string>* expected;
    int cursor_line;  // the cursor waits in column 1
    bool literal;
};

inline const TerminalStep hashprobe_terminal_steps[] = {
    {"2", &empty_table_screen, empty_table_cursor_line, true},
    {"1", &probes_screen, probes_cursor_line, true},
    {"2", &filled_table_screen, filled_table_cursor_line, true},
    {"x", &menu_screen, menu_cursor_line, true},
    {"Up", &menu_screen, menu_cursor_line, false},
};
