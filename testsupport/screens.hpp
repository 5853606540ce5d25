// screens.hpp: whole screens as lists of lines, so that a test compares a screen at once.
//
// Expected screens are written down to their last line that holds something; padded() fills them out
// with empty lines to the screen's height, so that a stray line anywhere shows as a diff of one line.
// Lines past the height are kept, so a screen that grew too long shows too. wrapped_rows() is a line
// as a terminal of a given width shows it, and laid_out() lines and the cursor's after them: the plain
// model of a screen laid out at another width, of which rows_from() is what a window of it shows.
// Header only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "testsupport/utf8.hpp"

// `lines`, then empty lines up to `height` lines in all.
inline std::vector<std::string> padded(std::vector<std::string> lines, int height = 25) {
    while (static_cast<int>(lines.size()) < height) lines.emplace_back();
    return lines;
}

// The characters of a UTF-8 text, one string each.
inline std::vector<std::string> characters_of(const std::string& text) {
    std::vector<std::string> characters;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = next_utf8(text, at).length;
        characters.push_back(text.substr(at, length));
        at += length;
    }
    return characters;
}

// A line written from a line's start on a terminal of `width` columns that wraps at its last column:
// a row for every `width` characters and one for the rest. Where the cursor stands after it, it goes
// on to a row of its own once the last one is full (as the console's cursor does); a finished line
// ends with its last character.
inline std::vector<std::string> wrapped_rows(const std::string& text, int width, bool holds_cursor) {
    const std::vector<std::string> characters = characters_of(text);
    const std::size_t columns = static_cast<std::size_t>(width);
    const std::size_t count = holds_cursor || characters.empty() ? characters.size() / columns + 1
                                                                 : (characters.size() + columns - 1) / columns;
    std::vector<std::string> rows(count);
    for (std::size_t i = 0; i < characters.size(); ++i) rows[i / columns] += characters[i];
    return rows;
}

// What a terminal of `width` columns shows of finished lines and then the cursor's line, each written
// from a line's start (wrapped_rows), and where the cursor stands after them.
struct LaidOut {
    std::vector<std::string> rows;
    int cursor_row = 0;     // from 0
    int cursor_column = 1;  // from 1
};

inline LaidOut laid_out(const std::vector<std::string>& finished, const std::string& cursors_line, int width) {
    LaidOut out;
    for (const std::string& line : finished) {
        const std::vector<std::string> rows = wrapped_rows(line, width, false);
        out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    }
    const std::vector<std::string> rows = wrapped_rows(cursors_line, width, true);
    out.cursor_row = static_cast<int>(out.rows.size() + rows.size()) - 1;
    out.cursor_column = static_cast<int>(characters_of(cursors_line).size() % static_cast<std::size_t>(width)) + 1;
    out.rows.insert(out.rows.end(), rows.begin(), rows.end());
    return out;
}

// The `height` rows of `all` from row `top` (from 0), with empty ones past its end.
inline std::vector<std::string> rows_from(const std::vector<std::string>& all, int top, int height) {
    std::vector<std::string> rows;
    for (int i = top; i < top + height; ++i)
        rows.push_back(i < static_cast<int>(all.size()) ? all[static_cast<std::size_t>(i)] : "");
    return rows;
}
