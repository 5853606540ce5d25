// The key decoder against a plain model. The first input byte picks one of four ways (its value % 4):
//   0 table:  the rest picks rows of the table of key encodings (testsupport/key_encodings.hpp), each
//             fed whole or byte by byte with the wait running out between bytes where a pause tells
//             nothing, the wait running out after a row or not (always after one ending on what the
//             wait tells); the codes, and the control bytes returned, must be exactly the rows' in order;
//   1 raw:    the rest is fed as bytes, with the wait running out where a byte 0xFF says so. Every code
//             0 is followed by a known scan code and no code is 127; a control byte returned is Ctrl+C's,
//             Ctrl+\'s or Ctrl+Z's; no byte gives more than two codes (four when it ends a key held
//             before it) and no run of n bytes more than 2n + 2, which is what the console leaves room
//             for; the wait runs out only on what it tells, and elsewhere changes nothing (a twin decoder
//             that never waits there gives the same codes); after the end of input the decoder is in its
//             ground state and reads a key exactly;
//   2 shapes: the rest builds things a terminal may send by ECMA-48's shapes (control sequences, SS3,
//             control strings with any content up to any of their ends, or cut off by a control key,
//             mouse reports, Escape and a character), each followed by a letter: each gives at most
//             one key (a string cut off, its control key) and the letter after it is never lost;
//   3 forms:  the rest builds keys in the forms that tell their modifiers (CSI u with any of its
//             sub-parameters, modifyOtherKeys), each followed by a letter: each is at most one key, the
//             same with Num Lock added, repeated as pressed, nothing going up, and the letter is kept.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/keys.hpp"
#include "console/testing/key_feeding.hpp"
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
    Codes controls;
    Codes expected_controls;
    while (more(input)) {
        const unsigned low = next(input);
        const unsigned pick = low | next(input) << 8;
        const unsigned how = next(input);
        const key_encodings::KeyEncoding& row = table[pick % table.size()];
        const bool split = (how & 1) != 0;
        for (std::size_t i = 0; i < row.bytes.size(); ++i) {
            if (split && i > 0 && !key_encodings::pause_tells(row.bytes, i)) feed_timeout(decoder, queue);
            feed_bytes(decoder, row.bytes.substr(i, 1), queue, &controls);
            drain_codes(queue, codes);
        }
        expected.insert(expected.end(), row.codes.begin(), row.codes.end());
        if (row.control != 0) expected_controls.push_back(row.control);
        if (key_encodings::pause_tells(row.bytes, row.bytes.size()) || (how & 2) != 0) {
            feed_timeout(decoder, queue);
            drain_codes(queue, codes);
            check(!decoder_waiting(decoder));
        }
    }
    feed_end(decoder, queue);
    drain_codes(queue, codes);
    check(codes == expected);
    check(controls == expected_controls);
}

void raw_bytes(Input input) {
    KeyDecoder decoder;
    KeyDecoder twin;  // fed the same, but the wait runs out for it only where it tells something
    KeyQueue queue;
    KeyQueue twin_queue;
    Codes codes;
    Codes twin_codes;
    Codes controls;
    Codes twin_controls;
    int run_lowest = 0;  // the lowest of (codes so far - 2 * bytes so far) over the current run's starts
    int run_codes = 0;
    int run_bytes = 0;
    while (more(input)) {
        const unsigned char byte = static_cast<unsigned char>(next(input));
        // 0xFF never starts or continues anything a terminal sends: it stands for the wait running out.
        if (byte == 0xFF) {
            const bool waiting = decoder_waiting(decoder);
            feed_timeout(decoder, queue);
            check(!decoder_waiting(decoder));
            check(waiting || queue.count == 0);
            if (waiting) feed_timeout(twin, twin_queue);
            drain_codes(queue, codes);
            drain_codes(twin_queue, twin_codes);
            run_lowest = run_codes = run_bytes = 0;
            continue;
        }
        const bool holding = decoder.state != DecoderState::ground;
        const char one[] = {static_cast<char>(byte)};
        feed_bytes(decoder, {one, 1}, queue, &controls);
        feed_bytes(twin, {one, 1}, twin_queue, &twin_controls);
        check(queue.count <= (holding ? 4 : 2));
        run_codes += queue.count;
        ++run_bytes;
        check(run_codes - 2 * run_bytes - run_lowest <= 2);
        if (run_codes - 2 * run_bytes < run_lowest) run_lowest = run_codes - 2 * run_bytes;
        drain_codes(queue, codes);
        drain_codes(twin_queue, twin_codes);
        check(codes == twin_codes);
        check(controls == twin_controls);
    }
    for (const int control : controls) check(control == 3 || control == 26 || control == 28);
    feed_end(decoder, queue);
    check(queue.count <= 2);
    drain_codes(queue, codes);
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
        drain_codes(queue, fresh);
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

// One key: a scan code, or a character or control key's code (the forms that tell their modifiers give
// those too).
bool one_key(const Codes& codes) {
    if (codes.size() == 2) return codes[0] == 0 && known_scan_code(codes[1]);
    return codes.size() == 1 && codes[0] != 0 && codes[0] != 127;
}

bool allowed(const Codes& codes, const Shape& shape) {
    const Expect expect = shape.expect;
    if (expect == Expect::control_key) return codes == shape.control_codes;
    if (codes.empty()) return true;
    const bool key = codes.size() == 2 && codes[0] == 0 && known_scan_code(codes[1]);
    switch (expect) {
    case Expect::nothing: return false;
    case Expect::one_key: return one_key(codes);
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
        Codes controls;
        for (std::size_t i = 0; i < shape.bytes.size(); ++i) {
            if (i > 0 && (pauses >> (i % 8) & 1) != 0 && !key_encodings::pause_tells(shape.bytes, i))
                feed_timeout(decoder, queue);
            feed_bytes(decoder, std::string_view(shape.bytes).substr(i, 1), queue, &controls);
            drain_codes(queue, codes);
        }
        // Escape and an introducer (Alt+P) is a key only once the wait has run out.
        if (key_encodings::pause_tells(shape.bytes, shape.bytes.size())) feed_timeout(decoder, queue);
        drain_codes(queue, codes);
        check(allowed(codes, shape));
        check(controls.empty() || (shape.expect == Expect::one_key && codes.empty() && controls.size() == 1));
        codes.clear();
        feed_byte(decoder, 'q', queue);
        drain_codes(queue, codes);
        check(codes == Codes({'q'}));
    }
}

// ---- Forms that tell their modifiers -------------------------------------------------------------------

struct FormResult {
    Codes codes;
    Codes controls;
    bool operator==(const FormResult&) const = default;
};

// Decodes `bytes`, then a letter, which must come through.
FormResult decode_form(const std::string& bytes) {
    KeyDecoder decoder;
    KeyQueue queue;
    FormResult result;
    feed_bytes(decoder, bytes, queue, &result.controls);
    drain_codes(queue, result.codes);
    Codes after;
    feed_byte(decoder, 'q', queue);
    drain_codes(queue, after);
    check(after == Codes({'q'}));
    return result;
}

// A key's number: a character of the layouts the decoder knows, a control key, one of kitty's own, any.
int key_number(Input& input) {
    const unsigned kind = next(input) % 6;
    const unsigned low = next(input);
    const int value = static_cast<int>(low | next(input) << 8);
    switch (kind) {
    case 0: return 0x20 + value % 0x5F;
    case 1: return 0x410 + value % 0x42;
    case 2: return std::string_view("\r\t\x7f\x1b\b")[static_cast<std::size_t>(value % 5)];
    case 3: return 57344 + value % 111;
    case 4: return value;
    default: return value * 17 % 0x110000;
    }
}

// ESC [ code[:shifted[:base]] ; modifiers[:event] [; text] u, or ESC [ 27 ; modifiers ; code ~.
std::string key_form(int code, int shifted, int base, int modifiers, int event, int text, bool other_keys) {
    const auto number = [](int value) { return value < 0 ? std::string() : std::to_string(value); };
    if (other_keys) return "\x1b[27;" + number(modifiers) + ";" + number(code) + "~";
    std::string bytes = "\x1b[" + number(code);
    if (shifted >= 0 || base >= 0) bytes += ":" + number(shifted);
    if (base >= 0) bytes += ":" + number(base);
    bytes += ";" + number(modifiers);
    if (event >= 0) bytes += ":" + number(event);
    if (text >= 0) bytes += ";" + number(text);
    return bytes + "u";
}

void forms(Input input) {
    while (more(input)) {
        const int code = key_number(input);
        const unsigned flags = next(input);
        const int shifted = (flags & 1) != 0 ? key_number(input) : -1;
        const int base = (flags & 2) != 0 ? key_number(input) : -1;
        const int text = (flags & 4) != 0 ? key_number(input) : -1;
        const bool other_keys = (flags & 8) != 0;
        const int bits = static_cast<int>(next(input)) & 0x7F;  // Num Lock (128) is added below
        const int event = (flags & 16) != 0 ? 1 : -1;
        const FormResult pressed = decode_form(key_form(code, shifted, base, bits + 1, event, text, other_keys));
        check(pressed.controls.empty() ? (pressed.codes.empty() || one_key(pressed.codes))
                                       : pressed.codes.empty() && pressed.controls.size() == 1);
        for (const int control : pressed.controls) check(control == 3 || control == 26 || control == 28);
        check(decode_form(key_form(code, shifted, base, bits + 129, event, text, other_keys)) == pressed);
        if (!other_keys) {
            check(decode_form(key_form(code, shifted, base, bits + 1, 2, text, false)) == pressed);
            check(decode_form(key_form(code, shifted, base, bits + 1, 3, text, false)) == FormResult{});
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Input rest{data + 1, size - 1};
    switch (data[0] % 4) {
    case 0: keys_against_the_table(rest); break;
    case 1: raw_bytes(rest); break;
    case 2: shapes(rest); break;
    default: forms(rest); break;
    }
    return 0;
}
