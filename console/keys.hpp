// keys.hpp: turning the bytes a terminal sends into key codes, and editing the line wait_enter reads.
//
// Both are pure: no input or output here, so they are tested and fuzzed without a terminal.
//
// Key codes: a character key gives its code page 866 byte (typed UTF-8 is converted; a character the
// code page lacks gives nothing). Enter gives 13, Backspace 8 (terminals send 127 or 8), a lone Escape 27.
// A key without a character code gives 0 and then its PC scan code: Up 72, Down 80, Left 75, Right 77,
// Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1..F10 59..68, F11 133, F12 134, Shift+Tab 15,
// Ctrl+@ (a NUL byte, which most terminals send for Ctrl+Space) 3, and Alt with a letter or sign key
// that key's scan code (Alt+Q 16 ... Alt+M 50, Alt+comma 51), with a digit 120..129. An escape sequence that is not
// understood is swallowed whole.
#pragma once

// Key codes decoded and not yet read.
struct KeyQueue {
    unsigned char codes[64];
    int first = 0;
    int count = 0;
};

bool queue_empty(const KeyQueue& queue);
void push_code(KeyQueue& queue, unsigned char code);
unsigned char pop_code(KeyQueue& queue);
void clear_queue(KeyQueue& queue);

enum class DecoderState { ground, escape, csi, csi_bracket, ss3, utf8 };

struct KeyDecoder {
    DecoderState state = DecoderState::ground;
    char parameters[16] = {};  // parameter bytes of a control sequence, cut at 15
    int parameter_count = 0;
    bool odd = false;      // the sequence holds bytes that make it not understood
    int utf8_code = 0;     // the character collected so far
    int utf8_needed = 0;   // continuation bytes still to come
    int utf8_minimum = 0;  // smallest code point for the sequence's length (overlong forms rejected)
};

// Feeds one byte; codes of finished keys go to `out`: at most two, or three when an Escape was held
// (Escape then a NUL gives 27, 0, 3).
void feed_byte(KeyDecoder& decoder, unsigned char byte, KeyQueue& out);

// The short wait for more bytes ran out: a held lone Escape becomes 27, anything else held is dropped.
void feed_timeout(KeyDecoder& decoder, KeyQueue& out);

// The input ended: a held lone Escape becomes 27, anything else held is dropped.
void feed_end(KeyDecoder& decoder, KeyQueue& out);

// True while the decoder holds the start of a sequence and would like to wait for the rest.
bool decoder_waiting(const KeyDecoder& decoder);

// How long to wait for the rest of a sequence before feed_timeout.
inline constexpr int escape_wait_ms = 40;

// ---- Line editing ----------------------------------------------------------------------------------

inline constexpr int line_max = 126;

struct LineEditor {
    unsigned char text[line_max];
    int length = 0;
    bool scan_code_next = false;  // the last code was 0: the next one is a scan code, not a character
    bool done = false;            // Enter was pressed
};

// What to write to the screen for one key: at most three bytes a removed character.
struct Echo {
    unsigned char bytes[3 * line_max + 2];
    int count = 0;
};

// Applies one key code from read_key's stream; `echo` receives the bytes to show.
void edit_line(LineEditor& editor, unsigned char code, Echo& echo);
