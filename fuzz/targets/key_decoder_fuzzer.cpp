// The key decoder against a plain model. The first input byte picks one of three ways (its value % 3):
//   0 table:  the rest picks rows of the table of key encodings (testsupport/key_encodings.hpp), each
//             fed whole or byte by byte with the wait running out between bytes where a pause tells
//             nothing, the wait running out after a row or not (always after one ending on a lone
//             Escape or introducer); the codes must be exactly the rows' codes in order;
//   1 raw:    the rest is fed as bytes, with the wait running out where a byte 0xFF says so. Every code
//             0 is followed by a known scan code and no code is 127; no byte gives more than two codes
//             (three right after an Escape) and no run of n bytes more than 2n + 1, which is what the
//             console leaves room for; the wait runs out only on a lone Escape or introducer, and
//             elsewhere changes nothing (a twin decoder that never waits there gives the same codes);
//             after the end of input the decoder is in its ground state and reads a key exactly;
//   2 shapes: the rest builds things a terminal may send by ECMA-48's shapes (control sequences, SS3,
//             control strings with any content up to any of their ends, or cut off by a control key,
//             mouse reports, Escape and a character), each followed by a letter: each gives at most
//             one key (a string cut off, its control key) and the letter after it is never lost.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "testsupport/key_encodings.hpp"

namespace {

using Codes = std::vector<int>;

bool known_scan_code(int code) {
    static const int codes[] = {3,  14, 15, 16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  30, 31, 32,
                                33, 34, 35, 36,  37,  38,  39,  40,  41,  43,  44,  45,  46,  47,  48,  49,  50, 51, 52,
                                53, 57, 59, 60,  61,  62,  63,  64,  65,  66,  67,  68,  71,  72,  73,  75,  77, 79, 80,
                                81, 82, 83, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129, 130, 131, 133, 134};
    for (int known : codes)
        if (known == code) return true;
    return false;
}

void drain(KeyQueue& queue, Codes& into) {
    while (!queue_empty(queue)) into.push_back(pop_code(queue));
}

void check(bool condition) {
    if (!condition) std::abort();
}

// Reads the fuzzer's bytes one at a time; 0 once they run out.
struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
};

unsigned next(Input& input) { return input.at < input.size ? input.data[input.at++] : 0; }
bool more(const Input& input) { return input.at < input.size; }

void keys_against_the_table(Input input) {
    const auto& table = key_encodings::table;
    KeyDecoder decoder;
    KeyQueue queue;
    Codes codes;
    Codes expected;
    while (more(input)) {
        const unsigned low = next(input);
        const unsigned pick = low | next(input) << 8;
        const unsigned how = next(input);
        const key_encodings::KeyEncoding& row = table[pick % table.size()];
        const bool split = (how & 1) != 0;
        for (std::size_t i = 0; i < row.bytes.size(); ++i) {
            if (split && i > 0 && !key_encodings::pause_tells(row.bytes, i)) feed_timeout(decoder, queue);
            feed_byte(decoder, static_cast<unsigned char>(row.bytes[i]), queue);
            drain(queue, codes);
        }
        expected.insert(expected.end(), row.codes.begin(), row.codes.end());
        if (key_encodings::pause_tells(row.bytes, row.bytes.size()) || (how & 2) != 0) {
            feed_timeout(decoder, queue);
            drain(queue, codes);
            check(!decoder_waiting(decoder));
        }
    }
    feed_end(decoder, queue);
    drain(queue, codes);
    check(codes == expected);
}

void raw_bytes(Input input) {
    KeyDecoder decoder;
    KeyDecoder twin;  // fed the same, but the wait runs out for it only where it tells something
    KeyQueue queue;
    KeyQueue twin_queue;
    Codes codes;
    Codes twin_codes;
    int run_lowest = 0;  // the lowest of (codes so far - 2 * bytes so far) over the current run's starts
    int run_codes = 0;
    int run_bytes = 0;
    bool after_escape = false;
    while (more(input)) {
        const unsigned char byte = static_cast<unsigned char>(next(input));
        // 0xFF never starts or continues anything a terminal sends: it stands for the wait running out.
        if (byte == 0xFF) {
            const bool waiting = decoder_waiting(decoder);
            feed_timeout(decoder, queue);
            check(!decoder_waiting(decoder));
            check(waiting || queue.count == 0);
            if (waiting) feed_timeout(twin, twin_queue);
            drain(queue, codes);
            drain(twin_queue, twin_codes);
            run_lowest = run_codes = run_bytes = 0;
            after_escape = after_escape && !waiting;  // an Escape in a control string is still held
            continue;
        }
        feed_byte(decoder, byte, queue);
        feed_byte(twin, byte, twin_queue);
        check(queue.count <= (after_escape ? 3 : 2));
        run_codes += queue.count;
        ++run_bytes;
        check(run_codes - 2 * run_bytes - run_lowest <= 1);
        if (run_codes - 2 * run_bytes < run_lowest) run_lowest = run_codes - 2 * run_bytes;
        after_escape = byte == 27;
        drain(queue, codes);
        drain(twin_queue, twin_codes);
        check(codes == twin_codes);
    }
    feed_end(decoder, queue);
    check(queue.count <= 2);
    drain(queue, codes);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        check(codes[i] != 127);
        if (codes[i] != 0) continue;
        check(i + 1 < codes.size() && known_scan_code(codes[i + 1]));
        ++i;
    }
    // Whatever came before, after the end of input a key reads as itself.
    check(decoder.state == DecoderState::ground && !decoder_waiting(decoder));
    Codes fresh;
    for (const char key : std::string_view("\x1b[Aq")) {
        feed_byte(decoder, static_cast<unsigned char>(key), queue);
        drain(queue, fresh);
    }
    check(fresh == Codes({0, 72, 'q'}));
}

// ---- Shapes ------------------------------------------------------------------------------------------

enum class Expect { nothing, one_key, one_key_or_keypad, alt_key, control_key };

struct Shape {
    std::string bytes;
    Expect expect;
    Codes control_codes = {};  // for Expect::control_key: the codes of the control byte that ends it
};

void put_utf8(std::string& into, int code) {
    if (code < 0x80) {
        into += static_cast<char>(code);
    } else if (code < 0x800) {
        into += static_cast<char>(0xC0 | code >> 6);
        into += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        into += static_cast<char>(0xE0 | code >> 12);
        into += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        into += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// An 8-bit control as ESC and its 7-bit form, as a raw byte, or as a UTF-8 character.
void put_c1(std::string& into, int control, unsigned how) {
    switch (how % 3) {
    case 0:
        into += '\x1b';
        into += static_cast<char>(control - 0x40);
        break;
    case 1: into += static_cast<char>(control); break;
    default: put_utf8(into, control);
    }
}

void put_range(std::string& into, Input& input, int count, int low, int high) {
    for (int i = 0; i < count; ++i) into += static_cast<char>(low + static_cast<int>(next(input)) % (high - low + 1));
}

Shape control_sequence(Input& input) {
    Shape shape{"", Expect::one_key};
    put_c1(shape.bytes, 0x9B, next(input));
    std::string parameters;
    put_range(parameters, input, static_cast<int>(next(input) % 6), 0x30, 0x3F);
    std::string intermediates;
    put_range(intermediates, input, static_cast<int>(next(input) % 3), 0x20, 0x2F);
    const char final_byte = static_cast<char>(0x40 + next(input) % 0x3F);
    bool lone_number = !parameters.empty();
    for (char c : parameters) lone_number = lone_number && c >= '0' && c <= '9';
    shape.bytes += parameters;
    if (lone_number && !intermediates.empty() && intermediates[0] == '$') {
        shape.bytes += '$';  // rxvt's Shift+key ends here
    } else if (parameters.empty() && intermediates.empty() && final_byte == 'M') {
        shape.bytes += 'M';  // a legacy mouse report: three bytes of any value
        put_range(shape.bytes, input, 3, 0, 255);
        shape.expect = Expect::nothing;
    } else if (parameters.empty() && intermediates.empty() && final_byte == '[') {
        shape.bytes += "[";  // the Linux console's F1..F5: one more byte, a letter here
        put_range(shape.bytes, input, 1, 'A', 'Z');
    } else {
        shape.bytes += intermediates;
        shape.bytes += final_byte;
    }
    return shape;
}

Shape single_shift(Input& input) {
    Shape shape{"", Expect::one_key_or_keypad};
    put_c1(shape.bytes, 0x8F, next(input));
    put_range(shape.bytes, input, static_cast<int>(next(input) % 3), 0x30, 0x3F);
    // The byte that ends it: an intermediate or a final byte, not a parameter byte.
    const int end = 0x20 + static_cast<int>(next(input) % (0x7F - 0x20 - 0x10));
    shape.bytes += static_cast<char>(end < 0x30 ? end : end + 0x10);
    return shape;
}

Shape control_string(Input& input) {
    static const int introducers[] = {0x90, 0x98, 0x9D, 0x9E, 0x9F};
    Shape shape{"", Expect::nothing};
    put_c1(shape.bytes, introducers[next(input) % 5], next(input));
    const int length = static_cast<int>(next(input) % 12);
    for (int i = 0; i < length; ++i) {
        const unsigned kind = next(input) % 4;
        if (kind <= 1) {  // a control byte would end the string: no report holds one, a key does
            put_range(shape.bytes, input, 1, 0x20, 0x7E);
        } else if (kind == 2) {  // a character, 0x9C among its continuation bytes at times (U+015C, U+271C)
            static const int characters[] = {0xA0, 0x15C, 0x416, 0x271C, 0x9C9C, 0x2591};
            put_utf8(shape.bytes, characters[next(input) % 6]);
        } else {  // a byte that starts no character; 0x9C alone would be ST
            const int byte = 0x80 + static_cast<int>(next(input) % 0x40);
            shape.bytes += static_cast<char>(byte == 0x9C ? 0x9B : byte);
        }
    }
    switch (next(input) % 6) {
    case 0: shape.bytes += '\x07'; break;
    case 1: put_c1(shape.bytes, 0x9C, next(input)); break;
    case 2: shape.bytes += '\x18'; break;
    case 3: shape.bytes += '\x1a'; break;
    case 4: put_c1(shape.bytes, 0x9C, 0); break;  // ESC '\'
    default: {                                    // never ended: a control key ends it, and counts
        struct ControlKey {
            char byte;
            Codes codes;
        };
        static const ControlKey keys[] = {{'\r', {13}}, {'\x7f', {8}}, {'\t', {9}}, {'\x01', {1}}, {'\0', {0, 3}}};
        const ControlKey& key = keys[next(input) % 5];
        shape.bytes += key.byte;
        shape.expect = Expect::control_key;
        shape.control_codes = key.codes;
    }
    }
    return shape;
}

Shape alt_character(Input& input) {
    Shape shape{"\x1b", Expect::alt_key};
    const unsigned low = next(input);
    const int code = static_cast<int>(low | next(input) << 8);
    if (code < 0xA0 || (code >= 0xD800 && code <= 0xDFFF))
        put_utf8(shape.bytes, 0x20 + code % 0x5F);  // a printable ASCII sign
    else
        put_utf8(shape.bytes, code);
    return shape;
}

Shape next_shape(Input& input) {
    switch (next(input) % 4) {
    case 0: return control_sequence(input);
    case 1: return single_shift(input);
    case 2: return control_string(input);
    default: return alt_character(input);
    }
}

bool allowed(const Codes& codes, const Shape& shape) {
    const Expect expect = shape.expect;
    if (expect == Expect::control_key) return codes == shape.control_codes;
    if (codes.empty()) return true;
    const bool key = codes.size() == 2 && codes[0] == 0 && known_scan_code(codes[1]);
    switch (expect) {
    case Expect::nothing: return false;
    case Expect::one_key: return key;
    case Expect::one_key_or_keypad:
        return key ||
               (codes.size() == 1 &&
                std::string_view("\r\t= *+,-./0123456789").find(static_cast<char>(codes[0])) != std::string_view::npos);
    case Expect::alt_key: return key;
    case Expect::control_key: break;
    }
    return false;
}

void shapes(Input input) {
    KeyDecoder decoder;
    KeyQueue queue;
    while (more(input)) {
        const Shape shape = next_shape(input);
        const unsigned pauses = next(input);
        Codes codes;
        for (std::size_t i = 0; i < shape.bytes.size(); ++i) {
            if (i > 0 && (pauses >> (i % 8) & 1) != 0 && !key_encodings::pause_tells(shape.bytes, i))
                feed_timeout(decoder, queue);
            feed_byte(decoder, static_cast<unsigned char>(shape.bytes[i]), queue);
            drain(queue, codes);
        }
        // Escape and an introducer (Alt+P) is a key only once the wait has run out.
        if (key_encodings::pause_tells(shape.bytes, shape.bytes.size())) feed_timeout(decoder, queue);
        drain(queue, codes);
        check(allowed(codes, shape));
        codes.clear();
        feed_byte(decoder, 'q', queue);
        drain(queue, codes);
        check(codes == Codes({'q'}));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Input rest{data + 1, size - 1};
    switch (data[0] % 3) {
    case 0: keys_against_the_table(rest); break;
    case 1: raw_bytes(rest); break;
    default: shapes(rest); break;
    }
    return 0;
}
