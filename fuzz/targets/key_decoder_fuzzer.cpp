// The key decoder against a plain model. The first input byte picks one of two ways:
//   even: the rest picks keys from a table of how terminals send them, joined with or without the
//         Escape wait running out between them; the codes must be exactly the table's codes in order;
//   odd:  the rest is fed as raw bytes, with the wait running out where a byte says so; every code 0
//         must be followed by a known scan code, no byte may give more than two codes (three after a
//         held Escape), and after the wait runs out the decoder must read a fresh key exactly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/keys.hpp"

namespace {

struct KeyCase {
    std::string bytes;
    std::vector<int> codes;
    bool leaves_open;  // the decoder is still waiting after it: the wait must run out before the next key
};

const std::vector<KeyCase>& key_table() {
    static const std::vector<KeyCase> table = {
        {"a", {'a'}, false},
        {"Z", {'Z'}, false},
        {"7", {'7'}, false},
        {" ", {' '}, false},
        {"[", {'['}, false},
        {"O", {'O'}, false},
        {"~", {'~'}, false},
        {"\r", {13}, false},
        {"\n", {10}, false},
        {"\t", {9}, false},
        {"\x01", {1}, false},
        {"\x7f", {8}, false},
        {"\b", {8}, false},
        {std::string(1, '\0'), {0, 3}, false},
        {"ж", {0xA6}, false},
        {"Б", {0x81}, false},
        {"Ё", {0xF0}, false},
        {"№", {0xFC}, false},
        {"░", {0xB0}, false},
        {"€", {}, false},                 // not in the code page
        {"☺", {}, false},                 // a pictograph is a glyph, not a key
        {"\xf0\x9f\x98\x80", {}, false},  // four bytes, not in the code page
        {"\xc0\xaf", {}, false},          // overlong
        {"\x80", {}, false},              // a stray continuation byte
        {"\xd0", {}, true},               // a character cut off
        {"\x1b", {27}, true},             // a lone Escape
        {"\x1b[A", {0, 72}, false},
        {"\x1bOA", {0, 72}, false},
        {"\x1b[B", {0, 80}, false},
        {"\x1b[C", {0, 77}, false},
        {"\x1bOD", {0, 75}, false},
        {"\x1b[1;5A", {0, 72}, false},
        {"\x1b[1~", {0, 71}, false},
        {"\x1b[H", {0, 71}, false},
        {"\x1bOH", {0, 71}, false},
        {"\x1b[7~", {0, 71}, false},
        {"\x1b[4~", {0, 79}, false},
        {"\x1b[F", {0, 79}, false},
        {"\x1b[8~", {0, 79}, false},
        {"\x1b[5~", {0, 73}, false},
        {"\x1b[6~", {0, 81}, false},
        {"\x1b[2~", {0, 82}, false},
        {"\x1b[3~", {0, 83}, false},
        {"\x1bOP", {0, 59}, false},
        {"\x1b[11~", {0, 59}, false},
        {"\x1b[[A", {0, 59}, false},
        {"\x1b[[E", {0, 63}, false},
        {"\x1b[21~", {0, 68}, false},
        {"\x1b[23~", {0, 133}, false},
        {"\x1b[24~", {0, 134}, false},
        {"\x1b[Z", {0, 15}, false},
        {"\x1bq", {0, 16}, false},
        {"\x1bM", {0, 50}, false},
        {"\x1b"
         "0",
         {0, 129},
         false},
        {"\x1b,", {0, 51}, false},
        {"\x1b[99~", {}, false},    // not understood: nothing
        {"\x1b[?1;2c", {}, false},  // a terminal's reply
        {"\x1b[1234567890123456789~", {}, false},
        {"\x1b[1;", {}, true},  // cut off
        {"\x1bO", {}, true},
    };
    return table;
}

bool known_scan_code(int code) {
    static const int codes[] = {3,  15, 16, 17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  30,  31,  32, 33,
                                34, 35, 36, 37,  38,  39,  40,  41,  43,  44,  45,  46,  47,  48,  49,  50,  51, 52,
                                53, 59, 60, 61,  62,  63,  64,  65,  66,  67,  68,  71,  72,  73,  75,  77,  79, 80,
                                81, 82, 83, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 133, 134};
    for (int known : codes)
        if (known == code) return true;
    return false;
}

void drain(KeyQueue& queue, std::vector<int>& into) {
    while (!queue_empty(queue)) into.push_back(pop_code(queue));
}

void check(bool condition) {
    if (!condition) std::abort();
}

void keys_against_the_table(const std::uint8_t* data, std::size_t size) {
    const auto& table = key_table();
    KeyDecoder decoder;
    KeyQueue queue;
    std::vector<int> codes;
    std::vector<int> expected;
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        const KeyCase& key = table[data[i] % table.size()];
        for (char byte : key.bytes) {
            feed_byte(decoder, static_cast<unsigned char>(byte), queue);
            drain(queue, codes);
        }
        expected.insert(expected.end(), key.codes.begin(), key.codes.end());
        if (key.leaves_open || (data[i + 1] & 1) != 0) {
            feed_timeout(decoder, queue);
            drain(queue, codes);
            check(!decoder_waiting(decoder));
        }
    }
    feed_timeout(decoder, queue);
    drain(queue, codes);
    check(codes == expected);
}

void raw_bytes(const std::uint8_t* data, std::size_t size) {
    KeyDecoder decoder;
    KeyQueue queue;
    std::vector<int> codes;
    for (std::size_t i = 0; i < size; ++i) {
        // 0xFF never starts or continues anything a terminal sends: it stands for the wait running out.
        const bool escape_held = decoder.state == DecoderState::escape;
        if (data[i] == 0xFF) {
            feed_timeout(decoder, queue);
            check(!decoder_waiting(decoder));
        } else {
            feed_byte(decoder, data[i], queue);
        }
        check(queue.count <= (escape_held ? 3 : 2));
        drain(queue, codes);
    }
    feed_timeout(decoder, queue);
    check(queue.count <= 1);
    drain(queue, codes);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] != 0) continue;
        check(i + 1 < codes.size() && known_scan_code(codes[i + 1]));
        ++i;
    }
    // Whatever came before, after the wait a key reads as itself.
    std::vector<int> fresh;
    for (unsigned char byte : std::string("\x1b[Aq")) {
        feed_byte(decoder, byte, queue);
        drain(queue, fresh);
    }
    check(fresh == std::vector<int>({0, 72, 'q'}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    if ((data[0] & 1) == 0)
        keys_against_the_table(data + 1, size - 1);
    else
        raw_bytes(data + 1, size - 1);
    return 0;
}
