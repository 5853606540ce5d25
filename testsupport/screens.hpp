// screens.hpp: whole screens as lists of lines, so that a test compares a screen at once.
//
// Expected screens are written down to their last line that holds something; padded() fills them out
// with empty lines to the screen's height, so that a stray line anywhere shows as a diff of one line.
// Lines past the height are kept, so a screen that grew too long shows too. wrapped_rows() is a line
// as a terminal of a given width shows it, the plain model of a screen laid out at another width.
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
