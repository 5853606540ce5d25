#include "console/keys.hpp"

#include "console/cp866.hpp"

// ---- Queue ------------------------------------------------------------------------------------------

bool queue_empty(const KeyQueue& queue) { return queue.count == 0; }

void push_code(KeyQueue& queue, unsigned char code) {
    constexpr int capacity = sizeof queue.codes;
    if (queue.count == capacity) return;  // a flood of keys nobody reads: the newest are dropped
    queue.codes[(queue.first + queue.count) % capacity] = code;
    ++queue.count;
}

unsigned char pop_code(KeyQueue& queue) {
    const unsigned char code = queue.codes[queue.first];
    queue.first = (queue.first + 1) % static_cast<int>(sizeof queue.codes);
    --queue.count;
    return code;
}

void clear_queue(KeyQueue& queue) {
    queue.first = 0;
    queue.count = 0;
}

// ---- Scan codes -------------------------------------------------------------------------------------

namespace {

constexpr unsigned char scan_up = 72, scan_down = 80, scan_left = 75, scan_right = 77;
constexpr unsigned char scan_home = 71, scan_end = 79, scan_page_up = 73, scan_page_down = 81;
constexpr unsigned char scan_insert = 82, scan_delete = 83, scan_shift_tab = 15, scan_ctrl_at = 3;
constexpr unsigned char scan_f1 = 59, scan_f11 = 133, scan_f12 = 134;

void push_extended(KeyQueue& out, unsigned char scan) {
    push_code(out, 0);
    push_code(out, scan);
}

// The PC scan code Alt with this key gives, or 0 for a key Alt does nothing with.
unsigned char alt_scan_code(unsigned char key) {
    static constexpr const char* letter_rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static constexpr unsigned char row_start[] = {16, 30, 44};
    if (key >= 'A' && key <= 'Z') key = static_cast<unsigned char>(key - 'A' + 'a');
    for (int row = 0; row < 3; ++row)
        for (int i = 0; letter_rows[row][i] != 0; ++i)
            if (static_cast<unsigned char>(letter_rows[row][i]) == key)
                return static_cast<unsigned char>(row_start[row] + i);
    if (key >= '1' && key <= '9') return static_cast<unsigned char>(120 + key - '1');
    switch (key) {
    case '0': return 129;
    case '-': return 130;
    case '=': return 131;
    case '[': return 26;
    case ']': return 27;
    case ';': return 39;
    case '\'': return 40;
    case '`': return 41;
    case '\\': return 43;
    case ',': return 51;
    case '.': return 52;
    case '/': return 53;
    default: return 0;
    }
}

// The first number of a control sequence's parameters ("1;5" gives 1), or `fallback` when there is none.
int first_parameter(const KeyDecoder& decoder, int fallback) {
    int value = 0;
    int digits = 0;
    for (int i = 0; i < decoder.parameter_count && decoder.parameters[i] != ';'; ++i) {
        if (decoder.parameters[i] < '0' || decoder.parameters[i] > '9') return -1;
        value = value * 10 + (decoder.parameters[i] - '0');
        if (++digits > 4) return -1;
    }
    return digits == 0 ? fallback : value;
}

unsigned char letter_key(unsigned char final_byte) {
    switch (final_byte) {
    case 'A': return scan_up;
    case 'B': return scan_down;
    case 'C': return scan_right;
    case 'D': return scan_left;
    case 'H': return scan_home;
    case 'F': return scan_end;
    case 'P': return scan_f1;
    case 'Q': return scan_f1 + 1;
    case 'R': return scan_f1 + 2;
    case 'S': return scan_f1 + 3;
    default: return 0;
    }
}

unsigned char tilde_key(int number) {
    switch (number) {
    case 1:
    case 7: return scan_home;
    case 2: return scan_insert;
    case 3: return scan_delete;
    case 4:
    case 8: return scan_end;
    case 5: return scan_page_up;
    case 6: return scan_page_down;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: return static_cast<unsigned char>(scan_f1 + number - 11);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21: return static_cast<unsigned char>(scan_f1 + 5 + number - 17);
    case 23: return scan_f11;
    case 24: return scan_f12;
    default: return 0;
    }
}

// Decodes a finished "ESC [ parameters final" sequence.
void finish_csi(KeyDecoder& decoder, unsigned char final_byte, KeyQueue& out) {
    unsigned char scan = 0;
    if (!decoder.odd) {
        if (final_byte == '~')
            scan = tilde_key(first_parameter(decoder, 0));
        else if (final_byte == 'Z')
            scan = scan_shift_tab;
        else if (first_parameter(decoder, 1) == 1)
            scan = letter_key(final_byte);
    }
    if (scan != 0) push_extended(out, scan);
    decoder.state = DecoderState::ground;
}

void start_utf8(KeyDecoder& decoder, unsigned char byte) {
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
    } else
        return;  // a stray continuation byte or an invalid lead: dropped
    decoder.state = DecoderState::utf8;
}

void feed_ground(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (byte == 27) {
        decoder.state = DecoderState::escape;
    } else if (byte == 0) {
        // A bare 0 would announce a scan code, and the next key would be taken for it.
        push_extended(out, scan_ctrl_at);
    } else if (byte == 127) {
        push_code(out, 8);
    } else if (byte < 0x80) {
        push_code(out, byte);
    } else {
        start_utf8(decoder, byte);
    }
}

void feed_utf8(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if ((byte & 0xC0) != 0x80) {  // broken character: drop it and read this byte afresh
        decoder.state = DecoderState::ground;
        feed_ground(decoder, byte, out);
        return;
    }
    decoder.utf8_code = (decoder.utf8_code << 6) | (byte & 0x3F);
    if (--decoder.utf8_needed > 0) return;
    decoder.state = DecoderState::ground;
    const int code = decoder.utf8_code;
    if (code < decoder.utf8_minimum || code > 0x10FFFF) return;
    // Only letters and signs count: the pictographs of bytes 1..31 and 127 are glyphs, not keys.
    const int key = cp866::byte_of(code);
    if (key >= 0x80) push_code(out, static_cast<unsigned char>(key));
}

void feed_escape(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    decoder.parameter_count = 0;
    decoder.odd = false;
    if (byte == '[') {
        decoder.state = DecoderState::csi;
    } else if (byte == 'O') {
        decoder.state = DecoderState::ss3;
    } else if (byte == 27) {
        push_code(out, 27);  // Escape pressed twice: the first is a lone Escape
    } else if (const unsigned char scan = alt_scan_code(byte); scan != 0) {
        push_extended(out, scan);
        decoder.state = DecoderState::ground;
    } else {
        push_code(out, 27);
        decoder.state = DecoderState::ground;
        feed_ground(decoder, byte, out);
    }
}

void feed_csi(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    if (byte == '[' && decoder.parameter_count == 0 && !decoder.odd) {
        decoder.state = DecoderState::csi_bracket;
    } else if (byte >= 0x30 && byte <= 0x3F) {
        if (decoder.parameter_count < static_cast<int>(sizeof decoder.parameters) - 1)
            decoder.parameters[decoder.parameter_count++] = static_cast<char>(byte);
        else
            decoder.odd = true;
    } else if (byte >= 0x20 && byte <= 0x2F) {
        decoder.odd = true;  // intermediate bytes: no key we know has them
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish_csi(decoder, byte, out);
    } else {
        // A byte no sequence may hold: the sequence was cut off. Drop it, read the byte afresh.
        decoder.state = DecoderState::ground;
        feed_ground(decoder, byte, out);
    }
}

void feed_ss3(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    decoder.state = DecoderState::ground;
    if (byte >= 0x40 && byte <= 0x7E) {
        if (const unsigned char scan = letter_key(byte); scan != 0) push_extended(out, scan);
    } else {
        feed_ground(decoder, byte, out);
    }
}

void feed_csi_bracket(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    // The Linux console's F1..F5: ESC [ [ A .. ESC [ [ E.
    decoder.state = DecoderState::ground;
    if (byte >= 'A' && byte <= 'E')
        push_extended(out, static_cast<unsigned char>(scan_f1 + byte - 'A'));
    else if (byte < 0x20 || byte >= 0x7F)
        feed_ground(decoder, byte, out);
}

}  // namespace

void feed_byte(KeyDecoder& decoder, unsigned char byte, KeyQueue& out) {
    switch (decoder.state) {
    case DecoderState::ground: feed_ground(decoder, byte, out); break;
    case DecoderState::escape: feed_escape(decoder, byte, out); break;
    case DecoderState::csi: feed_csi(decoder, byte, out); break;
    case DecoderState::csi_bracket: feed_csi_bracket(decoder, byte, out); break;
    case DecoderState::ss3: feed_ss3(decoder, byte, out); break;
    case DecoderState::utf8: feed_utf8(decoder, byte, out); break;
    }
}

void feed_timeout(KeyDecoder& decoder, KeyQueue& out) {
    if (decoder.state == DecoderState::escape) push_code(out, 27);
    decoder.state = DecoderState::ground;
}

void feed_end(KeyDecoder& decoder, KeyQueue& out) { feed_timeout(decoder, out); }

bool decoder_waiting(const KeyDecoder& decoder) { return decoder.state != DecoderState::ground; }

// ---- Line editing ----------------------------------------------------------------------------------

static void echo_byte(Echo& echo, unsigned char byte) { echo.bytes[echo.count++] = byte; }

static void erase_last(LineEditor& editor, Echo& echo) {
    --editor.length;
    echo_byte(echo, 8);
    echo_byte(echo, ' ');
    echo_byte(echo, 8);
}

void edit_line(LineEditor& editor, unsigned char code, Echo& echo) {
    echo.count = 0;
    if (editor.done) return;
    if (editor.scan_code_next) {  // cursor and function keys add nothing
        editor.scan_code_next = false;
        return;
    }
    switch (code) {
    case 0: editor.scan_code_next = true; break;
    case 13:
    case 10:
        editor.done = true;
        echo_byte(echo, 13);
        echo_byte(echo, 10);
        break;
    case 8:
        if (editor.length > 0) erase_last(editor, echo);
        break;
    case 27:
        while (editor.length > 0) erase_last(editor, echo);
        break;
    default:
        if (code >= 32 && code != 127 && editor.length < line_max) {
            editor.text[editor.length++] = code;
            echo_byte(echo, code);
        }
    }
}
