#include "console/short_text.hpp"
#include "console/testing/raw_text.hpp"

#include <gtest/gtest.h>

#include <string>

TEST(ShortText, LiteralsBecomeCodePage866Bytes) {
    const auto text = "Аая Ёё№"_t;
    EXPECT_EQ(text.view(), std::string("\x80\xA0\xEF\x20\xF0\xF1\xFC", 7));
    EXPECT_EQ("ж"_c, 0xA6);
    EXPECT_EQ(""_t.length, 0);
}

TEST(ShortText, EveryByteRoundTripsThroughItsGlyph) {
    for (int byte = 1; byte < 256; ++byte) {
        const auto code = cp866::code_point_of(static_cast<unsigned char>(byte));
        EXPECT_EQ(cp866::byte_of(code), byte) << "byte " << byte;
        int length = 0;
        EXPECT_EQ(cp866::decode_utf8(cp866::glyph_table[byte], 0, length), code);
        EXPECT_EQ(length, static_cast<int>(cp866::glyph_table[byte].size()));
    }
}

TEST(ShortText, AssignmentTruncatesToTheCapacity) {
    const ShortText<3> cut = "абвгд"_t;
    EXPECT_EQ(cut, "абв"_t);
    const ShortText<255> wide = cut;
    EXPECT_EQ(wide.length, 3);
    EXPECT_EQ(make_text<2>("xyz"), "xy"_t);
}

TEST(ShortText, AppendStopsAtTheCapacity) {
    ShortText<255> text;
    for (int i = 0; i < 300; ++i) append(text, 'a');
    EXPECT_EQ(text.length, 255);
    ShortText<1> one;
    append(one, 'x');
    append(one, 'y');
    EXPECT_EQ(one, "x"_t);
}

TEST(ShortText, OrderingIsByUnsignedBytesWithThePrefixSmaller) {
    struct Case {
        ShortText<8> smaller, larger;
    };
    const Case cases[] = {
        {""_t, "А"_t},     // the empty text is the smallest
        {"А"_t, "Аб"_t},   // a proper prefix is smaller
        {"Я"_t, "а"_t},    // every capital before every lower-case letter
        {"п"_t, "р"_t},    // 0xAF before 0xE0, across the gap of the pseudographics
        {"z"_t, "А"_t},    // bytes above 127 are larger: compared unsigned
        {"аб"_t, "ба"_t},  // the first difference decides
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(c.smaller < c.larger) << std::string(c.smaller.view());
        EXPECT_FALSE(c.larger < c.smaller);
        EXPECT_NE(c.smaller, c.larger);
    }
    EXPECT_EQ("ёж"_t, make_text<255>("\xF1\xA6"));
    EXPECT_NE("a"_t, "a "_t);  // different lengths are never equal
}
