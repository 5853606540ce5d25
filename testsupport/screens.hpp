// screens.hpp: whole screens as lists of lines, so that a test compares a screen at once.
//
// Expected screens are written down to their last line that holds something; padded() fills them out
// with empty lines to the screen's height, so that a stray line anywhere shows as a diff of one line.
// Lines past the height are kept, so a screen that grew too long shows too. Header only.
#pragma once

#include <string>
#include <vector>

// `lines`, then empty lines up to `height` lines in all.
inline std::vector<std::string> padded(std::vector<std::string> lines, int height = 25) {
    while (static_cast<int>(lines.size()) < height) lines.emplace_back();
    return lines;
}
