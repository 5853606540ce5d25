// samples.hpp: building samples and arrays for the tests from lists of literals.
#pragma once

#include <initializer_list>

#include <gtest/gtest.h>

#include "key_array.hpp"

namespace sortsearch {

// Values 1 to 15 of a sample, in the order given.
inline SampleTexts sample_of(std::initializer_list<ShortText<255>> values) {
    EXPECT_EQ(values.size(), static_cast<std::size_t>(key_count)) << "a sample has 15 values";
    SampleTexts sample;
    int position = 1;
    for (const auto& value : values)
        if (position <= key_count) sample.value[position++] = value;
    return sample;
}

// Cells 1 to 15, in the order given.
inline KeyArray cells_of(std::initializer_list<KeyText> values) {
    EXPECT_EQ(values.size(), static_cast<std::size_t>(key_count)) << "an array has 15 cells";
    KeyArray cells;
    int position = 1;
    for (const auto& value : values)
        if (position <= key_count) cells.cell[position++] = value;
    return cells;
}

}  // namespace sortsearch
