/*
 * Answers key lookups by scanning small constant tables from the front. A US sign leads to a scan
 * code by its place in a keyboard row, and a Russian letter leads first to the US sign on its key,
 * found by its code page 866 byte. Control sequences have tables of their own, by final byte and
 * by number. No state is kept between calls, and a lookup that finds nothing says so with 0, null
 * or `none`, except that shifted_character hands back the code it was given.
 */
#include "console/key_tables.hpp"

#include <cstddef>
#include <string_view>

#include "console/cp866.hpp"
#include "console/short_text.hpp"

namespace console_internal {

namespace {

// ---- Layouts ----------------------------------------------------------------------------------------

// The keys of a US keyboard by row, each as its plain and its shifted sign; along a row the scan codes
// count up from the first.
struct KeyRow {
    // Both strings of a row must be equally long: the loops stop at the end of `plain` and read
    // `shifted` at the same index.
    const char* plain;
    const char* shifted;
    unsigned char first_scan;
};

constexpr KeyRow us_rows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 120}, {"qwertyuiop[]", "QWERTYUIOP{}", 16},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 30}, {"\\", "|", 43},
    {"zxcvbnm,./", "ZXCVBNM<>?", 44},      {" ", " ", 57},
};

// The Russian layout: each letter (and №, Shift+3 there) over the US sign of the key it is on.
constexpr auto russian_small = "йцукенгшщзхъфывапролджэёячсмитьбю№"_t;
constexpr auto russian_capital = "ЙЦУКЕНГШЩЗХЪФЫВАПРОЛДЖЭЁЯЧСМИТЬБЮ№"_t;
// The sign at an index is the key of the letter at that index in both strings above: ж is at 21,
// and so is the semicolon. The check below compares lengths only, so a letter out of order would
// still compile.
constexpr char russian_keys[] = "qwertyuiop[]asdfghjkl;'`zxcvbnm,.3";
static_assert(russian_small.length == sizeof russian_keys - 1 && russian_capital.length == sizeof russian_keys - 1);

bool is_small_letter(int code) {
    return (code >= 'a' && code <= 'z') || (code >= 0x430 && code <= 0x44F) || code == 0x451;
}

// ---- Control sequences ------------------------------------------------------------------------------

// clang-format off
constexpr FinalByteKey final_byte_keys[] = {
    {'A', csi_plain | ss3_any, scan_up, 0},
    {'B', csi_plain | ss3_any, scan_down, 0},
    {'C', csi_plain | ss3_any, scan_right, 0},
    {'D', csi_plain | ss3_any, scan_left, 0},
    {'H', csi_plain | ss3_any, scan_home, 0},
    {'F', csi_plain | ss3_any, scan_end, 0},
    {'P', csi_plain | ss3_any, scan_f1, 0},
    {'Q', csi_plain | ss3_any, scan_f1 + 1, 0},
    {'R', csi_plain | ss3_any, scan_f1 + 2, 0},
    {'S', csi_plain | ss3_any, scan_f1 + 3, 0},
    // rxvt's Shift (ESC [ a) and Ctrl (ESC O a) arrows
    {'a', csi_bare | ss3_any, scan_up, 0},
    {'b', csi_bare | ss3_any, scan_down, 0},
    {'c', csi_bare | ss3_any, scan_right, 0},
    {'d', csi_bare | ss3_any, scan_left, 0},
    {'Z', csi_any, scan_shift_tab, 0},
    // the key is the number; rxvt ends Shift+key with '$', Ctrl+key with '^', both with '@'
    {'~', csi_numbered, 0, 0},
    {'$', csi_numbered, 0, 0},
    {'^', csi_numbered, 0, 0},
    {'@', csi_numbered, 0, 0},
    // the application keypad
    {'M', ss3_any, 0, 13},  {'I', ss3_any, 0, 9},   {'X', ss3_any, 0, '='}, {'j', ss3_any, 0, '*'},
    {'k', ss3_any, 0, '+'}, {'l', ss3_any, 0, ','}, {'m', ss3_any, 0, '-'}, {'n', ss3_any, 0, '.'},
    {'o', ss3_any, 0, '/'}, {'p', ss3_any, 0, '0'}, {'q', ss3_any, 0, '1'}, {'r', ss3_any, 0, '2'},
    {'s', ss3_any, 0, '3'}, {'t', ss3_any, 0, '4'}, {'u', ss3_any, 0, '5'}, {'v', ss3_any, 0, '6'},
    {'w', ss3_any, 0, '7'}, {'x', ss3_any, 0, '8'}, {'y', ss3_any, 0, '9'},
};
// clang-format on

struct NumberedKey {
    int number;
    unsigned char scan;
};

// VT220's numbers; 1 and 4 (Find and Select there) are Home and End to the Linux console, 7 and 8 to rxvt.
constexpr NumberedKey numbered_keys[] = {
    {1, scan_home},      {2, scan_insert},  {3, scan_delete},  {4, scan_end},     {5, scan_page_up},
    {6, scan_page_down}, {7, scan_home},    {8, scan_end},     {11, scan_f1},     {12, scan_f1 + 1},
    {13, scan_f1 + 2},   {14, scan_f1 + 3}, {15, scan_f1 + 4}, {17, scan_f1 + 5}, {18, scan_f1 + 6},
    {19, scan_f1 + 7},   {20, scan_f1 + 8}, {21, scan_f1 + 9}, {23, scan_f11},    {24, scan_f12},
};

}  // namespace

// The index in the row is added to the row's first scan code: 'w' and 'W' are at index 1 of the
// row that starts at 16, so both give 17.
unsigned char alt_scan_code(unsigned char sign) {
    for (const KeyRow& row : us_rows)
        for (int i = 0; row.plain[i] != 0; ++i)
            if (static_cast<unsigned char>(row.plain[i]) == sign || static_cast<unsigned char>(row.shifted[i]) == sign)
                return static_cast<unsigned char>(row.first_scan + i);
    return 0;
}

// An ASCII sign is returned as it is, shifted or not: Q gives Q, not q.
unsigned char layout_key(int code) {
    if (code >= 0x20 && code < 0x7F) return static_cast<unsigned char>(code);
    const int byte = cp866::byte_of(code);
    if (byte < 0x80) return 0;
    for (int i = 0; i < russian_small.length; ++i)
        if (byte == russian_small.bytes[i] || byte == russian_capital.bytes[i])
            return static_cast<unsigned char>(russian_keys[i]);
    return 0;
}

int shifted_character(int code) {
    if (is_letter(code)) return is_small_letter(code) ? other_case(code) : code;
    for (const KeyRow& row : us_rows)
        for (int i = 0; row.plain[i] != 0; ++i)
            if (row.plain[i] == code) return static_cast<unsigned char>(row.shifted[i]);
    // A sign that is already shifted, such as '!', is in no `plain` string and comes back
    // unchanged.
    return code;
}

bool is_letter(int code) {
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z') || (code >= 0x410 && code <= 0x44F) ||
           code == 0x401 || code == 0x451;
}

int other_case(int code) {
    if (code == 0x451) return 0x401;
    if (code == 0x401) return 0x451;
    if (code >= 0x430 && code <= 0x44F) return code - 0x20;
    if (code >= 0x410 && code <= 0x42F) return code + 0x20;
    // Only Latin letters should get here, their cases differing in the bit 0x20 ('a' 0x61, 'A'
    // 0x41). The caller checks is_letter first, as any other code would be changed too.
    return code ^ 0x20;
}

// A whole match returns at once, while a begun one is noted and the search goes on: D0 alone is
// begun, D0 B9 is й. The longest form is that of №, E2 84 96, so three bytes are never just begun.
// feed_meta_character holds another byte only after `begun`, so a character with a longer form
// would make it hold more.
KeyCharacterMatch match_key_character(const unsigned char* bytes, int count) {
    KeyCharacterMatch match = KeyCharacterMatch::none;
    for (int i = 0; i < 2 * russian_small.length; ++i) {
        const unsigned char byte =
            i < russian_small.length ? russian_small.bytes[i] : russian_capital.bytes[i - russian_small.length];
        const std::string_view utf8 = cp866::glyph_table[byte];
        // A form shorter than `count` cannot match, and skipping it keeps the comparison inside
        // `utf8`.
        if (static_cast<int>(utf8.size()) < count) continue;
        bool same = true;
        for (int k = 0; k < count; ++k)
            same = same && static_cast<unsigned char>(utf8[static_cast<std::size_t>(k)]) == bytes[k];
        if (!same) continue;
        if (static_cast<int>(utf8.size()) == count) return KeyCharacterMatch::whole;
        match = KeyCharacterMatch::begun;
    }
    return match;
}

// The first row with the byte wins, so a byte that ends several forms needs all their bits in one
// row. The caller still has to test `forms`.
const FinalByteKey* final_byte_key(unsigned char final_byte) {
    for (const FinalByteKey& key : final_byte_keys)
        if (key.final_byte == final_byte) return &key;
    return nullptr;
}

// Numbers in no row, such as 16, 22 or the -1 of a missing parameter, give 0.
unsigned char numbered_key(int number) {
    for (const NumberedKey& key : numbered_keys)
        if (key.number == number) return key.scan;
    return 0;
}

}  // namespace console_internal
