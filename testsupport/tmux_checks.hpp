// tmux_checks.hpp: the checks that tests of a program in tmux share (testsupport/tmux_session.hpp):
// a screen and its cursor at one look, and the line a Ctrl+C stop leaves. GoogleTest's EXPECTs, each
// message led by the caller's label. Header only.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/tmux_session.hpp"

// How often `text` occurs in `lines`.
inline int occurrences(const std::vector<std::string>& lines, const std::string& text) {
    int count = 0;
    for (const auto& line : lines)
        for (std::size_t at = line.find(text); at != std::string::npos; at = line.find(text, at + 1)) ++count;
    return count;
}

// The screen and the cursor as expected at one look: the screen may be whole while the cursor is still
// on its way (a redraw puts it back last), so a look at the cursor after the screen would race it.
inline void expect_screen_and_cursor(const TmuxSession& session, const std::vector<std::string>& screen,
                                     std::pair<int, int> cursor, const std::string& label) {
    const ShownScreen shown = wait_for_screen_and_cursor(session, screen, cursor);
    EXPECT_EQ(shown.screen, padded(screen)) << label;
    EXPECT_EQ(shown.cursor, cursor) << label;
}

// A program stopped by Ctrl+C once `typed` had been echoed: "^C" shown, once in all that is left (the
// scrollback included), right after `typed` at the end of the line where the program waited, and a
// line end after it. Look once the program has ended.
inline void expect_ctrl_c_line(const TmuxSession& session, const std::string& typed, const std::string& label) {
    EXPECT_TRUE(wait_for_text(session, "^C")) << label;
    const std::vector<std::string> all = capture_all(session);
    EXPECT_EQ(occurrences(all, "^C"), 1) << label << ":\n" << testing::PrintToString(all);
    const std::vector<std::string> screen = capture_screen(session);
    const auto [column, line] = cursor_position(session);
    EXPECT_EQ(column, 1) << label << ": a line end follows ^C";
    ASSERT_GE(line, 2) << label;
    // The wait began where the program's last output ended.
    const std::string& ended = screen[static_cast<std::size_t>(line - 2)];
    const std::string tail = typed + "^C";
    EXPECT_EQ(ended.substr(ended.size() >= tail.size() ? ended.size() - tail.size() : 0), tail)
        << label << ": " << ended;
}
