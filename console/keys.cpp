#include "console/keys.hpp"

#include <cstddef>
#include <string_view>

#include "console/cp866.hpp"
#include "console/key_tables.hpp"

namespace {

using namespace console_internal;

constexpr unsigned char escape = escape_code;

void push_extended(KeyQueue& out, unsigned char scan) {
    push_code(out, 0);
    push_code(out, scan);
}

// The US sign of the key a character after an Escape is typed with, or 0 for a character on no key.
unsigned char key_of_character(int code) {
    // xterm's 8-bit Alt, behind an Escape as well: the character's low seven bits are the key.
    if (code >= 0xA0 && code <= 0xFF && cp866::byte_of(code) < 0x80) return static_cast<unsigned char>(code & 0x7F);
    return layout_key(code);
}

// Alt with the key of `sign`: 0 and its scan code; Backspace (127) is on a key of its own.
void push_alt_key(KeyQueue& out, unsigned char sign) {
    if (sign == 127) {
        push_extended(out, scan_alt_backspace);
    } else if (const unsigned char scan = alt_scan_code(sign); scan != 0) {
        push_extended(out, scan);
    }
}

// Alt+Backspace and Alt+Enter reach us as Escape and their control byte: one key each, not an Escape
// (which would erase a typed line) and then the key. Backspace may be sent as either DEL or BS.
unsigned char alt_control_scan_code(unsigned char byte) {
    switch (byte) {
    case 127:
    case 8: return scan_alt_backspace;
    case 13: return scan_alt_enter;
    default: return 0;
    }
}

// A control sequence's parameters as numbers: fields split by ';', each of values split by ':', as
// ECMA-48's sub-parameters; -1 for a value left empty. Not valid with a private marker or a number
// beyond Unicode's code points; beyond four fields or four values in one they are counted, not kept.
struct Parameters {
    int values[4][4];
    int value_count[4] = {};
    int field_count = 0;
    bool valid = true;
};

Parameters parse_parameters(const KeyDecoder& decoder) {
    Parameters parameters;
    for (auto& field : parameters.values)
        for (int& value : field) value = -1;
    if (decoder.parameter_count == 0) return parameters;
    int field = 0;
    int value = -1;
    int digits = 0;
    const auto keep = [&] {
        if (field < 4 && parameters.value_count[field] < 4)
            parameters.values[field][parameters.value_count[field]] = value;
        if (field < 4) ++parameters.value_count[field];
        value = -1;
        digits = 0;
    };
    for (int i = 0; i < decoder.parameter_count; ++i) {
        const char c = decoder.parameters[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 7) {
                parameters.valid = false;
                continue;
            }
            value = (value < 0 ? 0 : value * 10) + (c - '0');
            if (value > 0x10FFFF) parameters.valid = false;
        } else if (c == ':') {
            keep();
        } else if (c == ';') {
            keep();
            ++field;
        } else {
            parameters.valid = false;
        }
    }
    keep();
    parameters.field_count = field + 1;
    return parameters;
}

// Value `index` of field `field`, or `fallback` where it is empty or not there.
int parameter(const Parameters& parameters, int field, int index, int fallback) {
    if (field >= 4 || index >= 4 || parameters.values[field][index] < 0) return fallback;
    return parameters.values[field][index];
}

// kitty's event type, the second value of the modifiers: 3 is a key going up.
bool key_released(const Parameters& parameters) { return parameter(parameters, 1, 1, 1) == 3; }

// The parameters are one number and nothing else: rxvt's form before '$'.
bool lone_number(const KeyDecoder& decoder) {
    if (decoder.not_a_key || decoder.parameter_count == 0) return false;
    for (int i = 0; i < decoder.parameter_count; ++i)
        if (decoder.parameters[i] < '0' || decoder.parameters[i] > '9') return false;
    return true;
}

// ---- Keys that tell their modifiers (CSI u, modifyOtherKeys) -------------------------------------------

// A key as CSI u and xterm's modifyOtherKeys send it.
struct KeyForm {
    int code = 0;       // the key's character, or for a key without one kitty's number (Enter 13, F13 57376)
    int shifted = 0;    // the character Shift gives on it, 0 when not sent
    int base = 0;       // the key's character on the US layout, 0 when not sent
    int modifiers = 0;  // the bits: 1 Shift, 2 Alt, 4 Ctrl, 8 Super, 16 Hyper, 32 Meta, 64 Caps Lock, 128 Num Lock
    int text = 0;       // the one character the key types, 0 when not sent
};

constexpr int shift_bit = 1, alt_bit = 2, ctrl_bit = 4, unread_bits = 8 | 16 | 32, caps_lock_bit = 64;

// kitty's numbers for keys without a character of their own (its private use area).
constexpr int kitty_pause = 57362;
constexpr int kitty_keypad_first = 57399;  // keypad 0 .. 9, then . / * - + Enter = , (57416)
constexpr int kitty_keypad_enter = 57414;
constexpr int kitty_keypad_left = 57417;  // then Right, Up, Down, PgUp, PgDn, Home, End, Ins, Del (57426)

// The modifiers as sent: one more than the bits, an empty or a 0 value meaning none.
int modifier_bits(int sent) { return sent > 1 ? sent - 1 : 0; }

KeyForm csi_u_form(const Parameters& parameters) {
    KeyForm form;
    form.code = parameter(parameters, 0, 0, 0);
    form.shifted = parameter(parameters, 0, 1, 0);
    form.base = parameter(parameters, 0, 2, 0);
    form.modifiers = modifier_bits(parameter(parameters, 1, 0, 1));
    if (parameters.value_count[2] == 1) form.text = parameter(parameters, 2, 0, 0);  // text of one character only
    return form;
}

// The character a key types with Shift and the locks as they are.
int typed_by(const KeyForm& form) {
    if (form.text != 0) return form.text;
    const bool shift = (form.modifiers & shift_bit) != 0;
    int code = shift ? (form.shifted != 0 ? form.shifted : shifted_character(form.code)) : form.code;
    if ((form.modifiers & caps_lock_bit) != 0 && is_letter(code))
        code = other_case(code);  // Caps Lock, with Shift or not
    return code;
}

// A character as a key gives it: code page 866's letters and signs, nothing for the rest.
void push_character(KeyQueue& out, int code) {
    if (code >= 0x20 && code < 0x7F) {
        push_code(out, static_cast<unsigned char>(code));
    } else if (const int byte = cp866::byte_of(code); byte >= 0x80) {
        push_code(out, static_cast<unsigned char>(byte));
    }
}

// Ctrl with a key: the control byte of a letter or of @ [ \ ] ^ _ (Ctrl+@ 0), -1 for a key without one.
int control_byte(unsigned char key) {
    if (key >= 'a' && key <= 'z') return key - 'a' + 1;
    if (key >= '@' && key <= '_') return key - '@';
    return -1;
}

// Ctrl+C, Ctrl+Z and Ctrl+\ are the terminal's to act on: feed_byte returns them.
void push_control(KeyDecoder& decoder, KeyQueue& out, int control) {
    if (control == 0)
        push_extended(out, scan_ctrl_at);
    else if (control == 3 || control == 26 || control == 28)
        decoder.control_key = static_cast<unsigned char>(control);
    else
        push_code(out, static_cast<unsigned char>(control));
}

// Enter, Tab, Backspace and Escape: the code each gives, and with Alt or Shift the scan code that the
// older forms give (0: none, Alt+Tab and Alt+Escape are no key to us).
struct ControlKey {
    int number;  // in CSI u and modifyOtherKeys
    unsigned char plain;
    unsigned char with_alt;
    unsigned char with_shift;
};

constexpr ControlKey control_keys[] = {
    {13, 13, scan_alt_enter, 0},   {9, 9, 0, scan_shift_tab}, {127, 8, scan_alt_backspace, 0},
    {8, 8, scan_alt_backspace, 0}, {27, escape, 0, 0},
};

const ControlKey* control_key_numbered(int number) {
    for (const ControlKey& key : control_keys)
        if (key.number == number) return &key;
    return nullptr;
}

void push_control_key(KeyQueue& out, const ControlKey& key, bool shift, bool alt, bool ctrl) {
    if (alt && ctrl) return;
    if (alt) {
        if (key.with_alt != 0) push_extended(out, key.with_alt);
    } else if (shift && key.with_shift != 0) {
        push_extended(out, key.with_shift);
    } else {
        push_code(out, key.plain);
    }
}

// kitty's keys without a character: the keypad's give theirs, or are the cursor keys; Ctrl+Pause is
// Ctrl+Break, which is Ctrl+C's; the rest (F13 and on, the locks, media keys, modifiers alone) no key.
void push_kitty_key(KeyDecoder& decoder, KeyQueue& out, const KeyForm& form) {
    constexpr unsigned char keypad_cursor[] = {scan_left,      scan_right, scan_up,  scan_down,   scan_page_up,
                                               scan_page_down, scan_home,  scan_end, scan_insert, scan_delete};
    const bool alt = (form.modifiers & alt_bit) != 0;
    const bool ctrl = (form.modifiers & ctrl_bit) != 0;
    if (form.code == kitty_pause) {
        if (ctrl) decoder.control_key = 3;
    } else if (form.code == kitty_keypad_enter) {
        push_control_key(out, control_keys[0], false, alt, ctrl);
    } else if (form.code >= kitty_keypad_first && form.code < kitty_keypad_first + 18) {
        if (!alt && !ctrl)
            push_code(out, static_cast<unsigned char>("0123456789./*-+\r=,"[form.code - kitty_keypad_first]));
    } else if (form.code >= kitty_keypad_left && form.code < kitty_keypad_left + 10) {
        push_extended(out, keypad_cursor[form.code - kitty_keypad_left]);
    }
}

// A key that tells its modifiers, as the same key gives in the older forms.
void push_key_form(KeyDecoder& decoder, KeyQueue& out, const KeyForm& form) {
    if ((form.modifiers & unread_bits) != 0) return;
    const bool shift = (form.modifiers & shift_bit) != 0;
    const bool alt = (form.modifiers & alt_bit) != 0;
    const bool ctrl = (form.modifiers & ctrl_bit) != 0;
    const int code = form.code;
    if (const ControlKey* named = control_key_numbered(code); named != nullptr) {
        push_control_key(out, *named, shift, alt, ctrl);
    } else if (code >= 0xE000 && code <= 0xF8FF) {
        push_kitty_key(decoder, out, form);
    } else if (code < 0x20 || code == 0x7F || (code >= 0x80 && code < 0xA0) || (code >= 0xD800 && code <= 0xDFFF) ||
               (alt && ctrl)) {
        return;  // no key sends a control character as its own, and no program reads Ctrl+Alt
    } else if (alt) {
        const unsigned char key = layout_key(form.base != 0 ? form.base : code);
        if (key != 0) push_alt_key(out, key);
    } else if (ctrl) {
        const unsigned char key = layout_key(form.base != 0 ? form.base : code);
        if (key == ' ')
            push_control(decoder, out, 0);
        else if (const int control = control_byte(key); control >= 0)
            push_control(decoder, out, control);
    } else {
        push_character(out, typed_by(form));
    }
}

// ---- Decoder states -----------------------------------------------------------------------------------

void step(KeyDecoder& decoder, unsigned char byte, KeyQueue& out);

void start_sequence(KeyDecoder& decoder, DecoderState state) {
    decoder.state = state;
    decoder.parameter_count = 0;
    decoder.not_a_key = false;
}

// An 8-bit control (raw, or as a UTF-8 character): the introducers start their sequence or string,
// every other one is swallowed.
void start_c1(KeyDecoder& decoder, int control) {
    switch (control) {
    case 0x9B: start_sequence(decoder, DecoderState::csi); break;
    case 0x8F: start_sequence(decoder, DecoderState::ss3); break;
    case 0x90:  // DCS
    case 0x98:  // SOS
    case 0x9D:  // OSC
    case 0x9E:  // PM
    case 0x9F:  // APC
        decoder.state = DecoderState::control_string;
        decoder.utf8_needed = 0;
        break;
    default: decoder.state = DecoderState::ground;
    }
}

// Takes a UTF-8 lead byte; false for a byte that starts no character (a stray continuation, 0xF8..).
bool start_utf8(KeyDecoder& decoder, unsigned char byte) {
    if ((byte & 0xE0) == 0xC0) {
        decoder.utf8_needed = 1;
        decoder.utf8_code = byte & 0x1F;
        decoder.utf8_minimum = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
        decoder.utf8_needed = 2;
        decoder.utf8_code = byte & 0x0F;
        decoder.utf8_minimum = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
        decoder.utf8_needed = 3;
        decoder.utf8_code = byte & 0x07;
        decoder.utf8_minimum = 0x10000;
    } else {
        return false;
    }
    return true;
}

void start_character(KeyDecoder& decoder, unsigned char byte, bool after_escape) {
    decoder.state = start_utf8(decoder, byte) ? DecoderState::character : DecoderState::ground;
    decoder.alt_character = after_escape;
}

void feed_ground(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (byte == escape) {
        decoder.state = DecoderState::escape;
    } else if (byte == 0) {
        // A bare 0 would announce a scan code, and the next key would be taken for it.
        push_extended(out, scan_ctrl_at);
    } else if (byte == 127) {
        push_code(out, 8);
    } else if (byte < 0x80) {
        push_code(out, byte);
    } else if (byte < 0xA0) {
        start_c1(decoder, byte);
    } else {
        start_character(decoder, byte, false);
    }
}

bool is_introducer(unsigned char byte) {
    return byte == '[' || byte == 'O' || byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_';
}

void feed_escape(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (is_introducer(byte)) {
        decoder.state = DecoderState::introducer;
        decoder.introducer = byte;
    } else if (byte == escape) {
        push_code(out, escape);  // Escape pressed twice: the first is a lone Escape
    } else if (byte >= 0x20 && byte < 0x7F) {
        push_alt_key(out, byte);
        decoder.state = DecoderState::ground;
    } else if (const unsigned char scan = alt_control_scan_code(byte); scan != 0) {
        push_extended(out, scan);
        decoder.state = DecoderState::ground;
    } else if (byte < 0xA0) {  // a control byte, 7-bit or 8-bit
        push_code(out, escape);
        decoder.state = DecoderState::ground;
        feed_ground(decoder, byte, out);
    } else {
        start_character(decoder, byte, true);
    }
}

// Any byte after the introducer belongs to its sequence or string: only the wait tells Alt+[ from CSI.
void feed_introducer(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    start_c1(decoder, decoder.introducer + 0x40);  // ESC [ is CSI, ESC ] is OSC ...
    step(decoder, byte, out);
}

// A byte no sequence may hold: the sequence was cut off. It is dropped and the byte read afresh.
void cut_off(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    decoder.state = DecoderState::ground;
    feed_ground(decoder, byte, out);
}

void add_parameter(KeyDecoder& decoder, unsigned char byte) {
    if (decoder.parameter_count < static_cast<int>(sizeof decoder.parameters) - 1)
        decoder.parameters[decoder.parameter_count++] = static_cast<char>(byte);
    else
        decoder.not_a_key = true;
}

// The key a finished CSI sequence that is neither CSI u nor modifyOtherKeys names by its final byte, or 0.
unsigned char csi_key(const KeyDecoder& decoder, unsigned char final_byte, int first) {
    const FinalByteKey* key = final_byte_key(final_byte);
    if (key == nullptr) return 0;
    if ((key->forms & csi_numbered) != 0) return numbered_key(first);
    if ((key->forms & csi_any) != 0) return key->scan;
    if ((key->forms & csi_bare) != 0 && decoder.parameter_count == 0) return key->scan;
    if ((key->forms & csi_plain) != 0 && (first == -1 || first == 1)) return key->scan;
    return 0;
}

// Decodes a finished "CSI parameters final" sequence. Whatever the modifiers, a cursor or function key
// is that key; kitty's event type may say it went up, which is no key.
void finish_csi(KeyDecoder& decoder, unsigned char final_byte, KeyQueue& out) {
    decoder.state = DecoderState::ground;
    if (decoder.not_a_key) return;
    const Parameters parameters = parse_parameters(decoder);
    if (!parameters.valid || key_released(parameters)) return;
    const int first = parameter(parameters, 0, 0, -1);
    if (final_byte == 'u') {
        if (parameters.field_count <= 3) push_key_form(decoder, out, csi_u_form(parameters));
        return;
    }
    if (final_byte == '~' && first == 27 && parameters.field_count == 3) {  // xterm's modifyOtherKeys
        KeyForm form;
        form.code = parameter(parameters, 2, 0, 0);
        form.modifiers = modifier_bits(parameter(parameters, 1, 0, 1));
        push_key_form(decoder, out, form);
        return;
    }
    if (const unsigned char scan = csi_key(decoder, final_byte, first); scan != 0) push_extended(out, scan);
}

void feed_csi(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    const bool nothing_yet = decoder.parameter_count == 0 && !decoder.not_a_key;
    if (byte == '[' && nothing_yet) {
        decoder.state = DecoderState::linux_function_key;
    } else if (byte == 'M' && nothing_yet) {
        decoder.state = DecoderState::mouse_report;
        decoder.mouse_bytes_left = 3;
    } else if (byte >= 0x30 && byte <= 0x3F) {
        add_parameter(decoder, byte);
    } else if ((byte >= 0x40 && byte <= 0x7E) || (byte == '$' && lone_number(decoder))) {
        // '$' is an intermediate byte to ECMA-48, but rxvt ends Shift+key with it. A reply with '$' in
        // it has a private marker or two numbers before it.
        finish_csi(decoder, byte, out);
    } else if (byte >= 0x20 && byte <= 0x2F) {
        decoder.not_a_key = true;  // intermediate bytes: no key we know has them
    } else {
        cut_off(decoder, byte, out);
    }
}

// Decodes "SS3 parameters final": the parameters are old xterm's modifiers, ignored like the others.
void finish_ss3(KeyDecoder& decoder, unsigned char final_byte, KeyQueue& out) {
    decoder.state = DecoderState::ground;
    if (decoder.not_a_key || !parse_parameters(decoder).valid) return;
    const FinalByteKey* key = final_byte_key(final_byte);
    if (key == nullptr || (key->forms & ss3_any) == 0) return;
    if (key->scan != 0)
        push_extended(out, key->scan);
    else
        push_code(out, key->character);
}

void feed_ss3(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (byte >= 0x30 && byte <= 0x3F) {
        add_parameter(decoder, byte);
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_ss3(decoder, byte, out);
    } else if (byte >= 0x20 && byte <= 0x2F) {
        // SS3 takes one character: this one ends it. Only the keypad's space is a key.
        if (byte == ' ' && decoder.parameter_count == 0) push_code(out, ' ');
        decoder.state = DecoderState::ground;
    } else {
        cut_off(decoder, byte, out);
    }
}

void feed_linux_function_key(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    decoder.state = DecoderState::ground;
    if (byte >= 'A' && byte <= 'E')
        push_extended(out, static_cast<unsigned char>(scan_f1 + byte - 'A'));
    else if (byte < 0x20 || byte >= 0x7F)
        feed_ground(decoder, byte, out);
}

void feed_mouse_report(KeyDecoder& decoder) {
    // The button and the two coordinates, each a byte of any value.
    if (--decoder.mouse_bytes_left == 0) decoder.state = DecoderState::ground;
}

void feed_control_string(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (decoder.utf8_needed > 0) {
        // A character of the string: a continuation byte 0x9C in it is not ST, but U+009C is.
        if ((byte & 0xC0) == 0x80) {
            decoder.utf8_code = (decoder.utf8_code << 6) | (byte & 0x3F);
            if (--decoder.utf8_needed == 0 && decoder.utf8_code == 0x9C && decoder.utf8_code >= decoder.utf8_minimum)
                decoder.state = DecoderState::ground;
            return;
        }
        decoder.utf8_needed = 0;  // broken: the byte counts by itself
    }
    switch (byte) {
    case 0x07:  // BEL, xterm's end of OSC
    case 0x9C:  // ST
    case 0x18:  // CAN
    case 0x1A:  // SUB
        decoder.state = DecoderState::ground;
        break;
    case escape: decoder.state = DecoderState::string_escape; break;
    default:
        if (byte < 0x20 || byte == 0x7F) {
            // No report holds a line end or another control byte, a key does: a string that was
            // never ended gives way to Enter, Backspace and the other control keys.
            decoder.state = DecoderState::ground;
            feed_ground(decoder, byte, out);
        } else if (byte >= 0xC0) {
            start_utf8(decoder, byte);
        }
    }
}

void feed_string_escape(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (byte == '\\') {  // ST
        decoder.state = DecoderState::ground;
        return;
    }
    // Not the string's end: the string was cut off, and this Escape begins a key.
    decoder.state = DecoderState::escape;
    feed_escape(decoder, byte, out);
}

// A character typed without an Escape before it.
void typed_character(int code, KeyQueue& out) {
    // Only letters and signs count: the pictographs of bytes 1..31 and 127 (¶ and § among them) are
    // glyphs, not keys.
    if (const int byte = cp866::byte_of(code); byte >= 0x80)
        push_code(out, static_cast<unsigned char>(byte));
    else if (code >= 0xA0 && code <= 0xFF)
        push_alt_key(out, static_cast<unsigned char>(code & 0x7F));  // xterm's 8-bit Alt
}

void finish_character(KeyDecoder& decoder, int code, KeyQueue& out);

// mlterm's Alt held no further: its first character is xterm's Alt key after all, the rest characters
// of their own.
void release_meta(KeyDecoder& decoder, KeyQueue& out) {
    decoder.state = DecoderState::ground;
    typed_character(decoder.meta_bytes[0], out);
    for (int i = 1; i < decoder.meta_count; ++i) finish_character(decoder, decoder.meta_bytes[i], out);
    decoder.meta_count = 0;
}

// A whole character, typed or after an Escape.
void finish_character(KeyDecoder& decoder, int code, KeyQueue& out) {
    if (code >= 0x80 && code < 0xA0) {  // an 8-bit control in its UTF-8 form
        if (decoder.alt_character) push_code(out, escape);
        start_c1(decoder, code);
        return;
    }
    if (decoder.alt_character) {
        if (const unsigned char key = key_of_character(code); key != 0) push_alt_key(out, key);
        return;
    }
    const unsigned char lead = static_cast<unsigned char>(code);
    if (code >= 0xC2 && code <= 0xF4 && match_key_character(&lead, 1) != KeyCharacterMatch::none) {
        decoder.state = DecoderState::meta_character;  // perhaps mlterm's Alt with a Cyrillic letter
        decoder.meta_bytes[0] = lead;
        decoder.meta_count = 1;
        decoder.meta_lead_byte = false;
        return;
    }
    typed_character(code, out);
}

// mlterm's Alt: each character U+0080..U+00BF (C2 80 .. C2 BF) is one more byte of the character.
void feed_meta_character(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (!decoder.meta_lead_byte && byte == 0xC2) {
        decoder.meta_lead_byte = true;
        return;
    }
    // A C2 that no continuation byte follows is a broken character: dropped, and this byte read afresh.
    const bool continues = decoder.meta_lead_byte && (byte & 0xC0) == 0x80;
    decoder.meta_lead_byte = false;
    if (continues) {
        decoder.meta_bytes[decoder.meta_count++] = byte;
        const KeyCharacterMatch match = match_key_character(decoder.meta_bytes, decoder.meta_count);
        if (match == KeyCharacterMatch::begun) return;
        if (match == KeyCharacterMatch::whole) {
            int length = 0;
            const std::string_view utf8(reinterpret_cast<const char*>(decoder.meta_bytes),
                                        static_cast<std::size_t>(decoder.meta_count));
            decoder.state = DecoderState::ground;
            decoder.meta_count = 0;
            push_alt_key(out, layout_key(cp866::decode_utf8(utf8, 0, length)));
            return;
        }
        release_meta(decoder, out);  // every held character, this one the last
        return;
    }
    release_meta(decoder, out);
    step(decoder, byte, out);
}

void feed_character(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if ((byte & 0xC0) != 0x80) {  // broken character: drop it and read this byte afresh
        cut_off(decoder, byte, out);
        return;
    }
    decoder.utf8_code = (decoder.utf8_code << 6) | (byte & 0x3F);
    if (--decoder.utf8_needed > 0) return;
    decoder.state = DecoderState::ground;
    const int code = decoder.utf8_code;
    if (code < decoder.utf8_minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return;
    finish_character(decoder, code, out);
}

// One step of the state machine: the byte read in the state the decoder is in.
void step(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    switch (decoder.state) {
    case DecoderState::ground: feed_ground(decoder, byte, out); break;
    case DecoderState::escape: feed_escape(decoder, byte, out); break;
    case DecoderState::introducer: feed_introducer(decoder, byte, out); break;
    case DecoderState::csi: feed_csi(decoder, byte, out); break;
    case DecoderState::ss3: feed_ss3(decoder, byte, out); break;
    case DecoderState::linux_function_key: feed_linux_function_key(decoder, byte, out); break;
    case DecoderState::mouse_report: feed_mouse_report(decoder); break;
    case DecoderState::control_string: feed_control_string(decoder, byte, out); break;
    case DecoderState::string_escape: feed_string_escape(decoder, byte, out); break;
    case DecoderState::character: feed_character(decoder, byte, out); break;
    case DecoderState::meta_character: feed_meta_character(decoder, byte, out); break;
    }
}

}  // namespace

unsigned char feed_byte(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    step(decoder, byte, out);
    const unsigned char control = decoder.control_key;
    decoder.control_key = 0;
    return control;
}

void feed_timeout(KeyDecoder& decoder, KeyQueue& out) {
    if (decoder.state == DecoderState::escape) {
        push_code(out, escape);
        decoder.state = DecoderState::ground;
    } else if (decoder.state == DecoderState::introducer) {
        push_alt_key(out, decoder.introducer);
        decoder.state = DecoderState::ground;
    } else if (decoder_waiting(decoder)) {
        release_meta(decoder, out);
    }
}

void feed_end(KeyDecoder& decoder, KeyQueue& out) {
    feed_timeout(decoder, out);
    if (decoder.state == DecoderState::meta_character) release_meta(decoder, out);  // a broken character after it
    decoder = KeyDecoder{};
}

bool decoder_waiting(const KeyDecoder& decoder) {
    return decoder.state == DecoderState::escape || decoder.state == DecoderState::introducer ||
           (decoder.state == DecoderState::meta_character && !decoder.meta_lead_byte);
}
