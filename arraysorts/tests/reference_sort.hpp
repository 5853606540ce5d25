// reference_sort.hpp: the four character sorts checked against a reference sort, std::sort.
//
// expect_sorts_like_reference(count, sort) runs `sort` on every sample below and looks at the array it
// leaves: cells 1 to count must hold the sample's first count letters (byte 0 for each one it lacks) in
// the order std::sort gives them as unsigned bytes, and every cell after them must still hold byte 0.
// The framed sorts take eight letters, heapsort ten, so each sample is cut or filled to suit;
// on_framed_cells(sort) is the run of a framed sort: the cells as the frame loads them, then `sort`
// on them, on the in-memory console (which takes the trace it writes).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "arraysorts/char_array.hpp"
#include "arraysorts/heapsort/heap_sort.hpp"
#include "console/short_text.hpp"
#include "console/testing/memory_console.hpp"
#include "testsupport/utf8.hpp"

inline const SampleChars reference_samples[] = {
    framed_sample,  heap_sample,
    "абвгдежзий"_t,  // in order
    "йизжедгвба"_t,  // in falling order, in ten letters and in eight
    "зжедгвба"_t,
    "вввввввввв"_t,  // all equal
    "бабабабаба"_t,  // two letters, taking turns and not
    "баббабаа"_t,
    "ааааоооо"_t,  // runs of equal letters
    "ыыжжаазз"_t,
    "яаряапраяп"_t,  // both halves of the code page's lower-case letters
    "zяAа1Яa!Б~"_t,  // Latin and Cyrillic: bytes compare unsigned
    "яЯaA1бБ "_t,    // capitals, small letters, a digit and a blank
};

// `sort` takes a sample and returns the array it sorted.
template <typename Sort>
void expect_sorts_like_reference(int count, Sort sort) {
    for (const SampleChars& sample : reference_samples) {
        std::string expected(static_cast<std::size_t>(count), '\0');
        for (int i = 0; i < count && i < sample.length; ++i)
            expected[static_cast<std::size_t>(i)] = sample.view()[static_cast<std::size_t>(i)];
        std::sort(expected.begin(), expected.end(),
                  [](char a, char b) { return static_cast<unsigned char>(a) < static_cast<unsigned char>(b); });
        const CharArray cells = sort(sample);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&cells.cell[1]), static_cast<std::size_t>(count)), expected)
            << "sample " << utf8_of(sample);
        for (int i = count + 1; i <= char_array_size; ++i)
            EXPECT_EQ(cells.cell[i], 0) << "cell " << i << " of sample " << utf8_of(sample);
    }
}

template <typename Sort>
auto on_framed_cells(Sort sort) {
    return [sort](const SampleChars& sample) {
        CharArray cells = load_framed(sample);
        run_in_memory([&] { sort(cells); });
        return cells;
    };
}
