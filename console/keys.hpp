// keys.hpp: turning the bytes a terminal sends into key codes.
//
// Pure: no input or output here, so it is tested and fuzzed without a terminal. Which key each form
// names (a final byte, a number, a character on a layout) is a row of a table (key_tables.hpp); the
// decoder below only tells the forms apart.
//
// Key codes: a character key gives its code page 866 byte (typed UTF-8 is converted; a character the
// code page lacks gives nothing). Enter gives 13, Backspace 8 (terminals send 127 or 8), a lone Escape 27;
// the application keypad's keys (ESC O M, ESC O j .. ESC O y, ESC O X) give the character on them.
// A key without a character code gives 0 and then its PC scan code: Up 72, Down 80, Left 75, Right 77,
// Home 71, End 79, PgUp 73, PgDn 81, Ins 82, Del 83, F1..F10 59..68, F11 133, F12 134, Shift+Tab 15,
// Ctrl+@ (a NUL byte, which most terminals send for Ctrl+Space) 3. Shift, Ctrl and Alt with these keys
// give the key alone: xterm's ESC [ 1 ; 5 A and rxvt's ESC O a are both Up.
// Alt with a character key gives 0 and the scan code of the key the character is on: Alt+Q 16 ... Alt+M 50,
// Alt+comma 51, Alt+Space 57, Alt with a digit 120..129; a shifted sign is its key (Alt+! 120, Alt+{ 26)
// and a Cyrillic letter its key on the Russian layout (Alt+Ж is Alt+; 39, Alt+ё Alt+` 41). Terminals
// send Alt as Escape before the character, or (xterm) as the character U+00A0..U+00FF whose low seven
// bits are the key; the four of those that code page 866 has (no-break space, ¤, °, ·) stay characters.
// Alt+Backspace (Escape and DEL or BS, or xterm's U+00FF) gives 0, 14 and Alt+Enter (Escape and CR)
// 0, 28. Escape before a character on no key gives nothing; before another control byte it is a lone
// Escape and that key (Escape then Tab: 27, 9). mlterm's 8-bit Alt sets the eighth bit of each UTF-8 byte
// of the character and sends each as a character of its own (Alt+т is U+00D1 U+0082): read as Alt with
// the key the character is on. Since U+00D0, U+00D1 and U+00E2 are also xterm's Alt+P, Alt+Q and Alt+b,
// one of them is held, as a lone Escape is, until what follows tells the two apart.
// Keys in the forms that tell every modifier (CSI u: ESC [ code ; modifiers u, with ':'-separated
// shifted and base-layout keys, event type and text, as kitty, foot, WezTerm and iTerm2 send them;
// xterm's modifyOtherKeys: ESC [ 27 ; modifiers ; code ~) give what the same key gives in the older
// forms: the character, Shift with it its shifted character, Alt with it Alt+key as above, Ctrl with
// a letter or one of @ [ \ ] ^ _ its control byte (Ctrl+Space 0, 3), Enter 13, Tab 9, Shift+Tab 0, 15,
// Backspace 8, Escape 27, Alt+Backspace 0, 14, Alt+Enter 0, 28; the application keypad's keys their
// characters, its cursor keys those keys. The locks (Caps Lock makes a letter a capital) never make
// a key another; a key going up, and a key with modifiers no program reads (Ctrl+Alt, Super, Hyper,
// Meta, Alt with Tab or Escape), gives nothing. Ctrl with a letter of the Russian layout is Ctrl with
// its key: Ctrl+с is Ctrl+C. Ctrl+C, Ctrl+\ and Ctrl+Z, and Ctrl+Pause (Ctrl+Break), in these forms
// are not queued: feed_byte returns their control byte (Ctrl+Break that of Ctrl+C), for the input layer
// to do what the terminal does when its line discipline reads that byte.
// Whatever else a terminal sends is swallowed whole in ECMA-48's shapes, the keys after it kept:
// control sequences (ESC [ or CSI, parameters, intermediates, a final byte; rxvt's '$' ends one only
// after a lone number), control strings (OSC, DCS, SOS, PM, APC, up to ST or BEL; CAN or SUB cancels
// one, an Escape that does not end one starts a new key), legacy mouse reports (ESC [ M and three
// bytes). The 8-bit introducers count both as bytes 0x80..0x9F and as UTF-8 characters U+0080..U+009F.
// No reply holds a control byte: one inside a sequence or string (other than a string's ends, or a
// mouse report's bytes) cuts it off and counts as its key, so Enter is never lost in a string never ended.
//
// Time tells only a lone Escape from a sequence: when escape_wait_ms pass with nothing more after an
// Escape, or after an Escape and an introducer ([ O ] P X ^ _), they are Escape (27), or Alt with the
// introducer's key (Alt+[ 0, 26); so is what may begin mlterm's Alt, which is then xterm's Alt key.
// Nothing else is cut by a pause: a sequence or a character is put together when the rest comes, and
// only the end of input drops what is left of one.
#pragma once

// Key codes decoded and not yet read: a ring of 64 codes, the oldest at `first`, `count` of them
// (0..64) from there on, wrapping at the end. A code pushed into a full queue is dropped (a flood of
// keys nobody reads); the input layer reads no more at a time than the room left can take.
struct KeyQueue {
    unsigned char codes[64];
    int first = 0;
    int count = 0;
};

bool queue_empty(const KeyQueue& queue);
void push_code(KeyQueue& queue, unsigned char code);
unsigned char pop_code(KeyQueue& queue);
void clear_queue(KeyQueue& queue);

enum class DecoderState {
    ground,              // between keys
    escape,              // an Escape, nothing after it yet
    introducer,          // an Escape and an introducer, nothing after them yet
    csi,                 // a control sequence: parameters and intermediates up to the final byte
    ss3,                 // after SS3 (ESC O): parameters, then the key's byte
    linux_function_key,  // ESC [ [: the Linux console's F1..F5 follow
    mouse_report,        // the three bytes of a legacy mouse report
    control_string,      // the body of a control string, up to ST or BEL
    string_escape,       // an Escape inside a control string: ST, or the start of a new key
    character,           // a UTF-8 character's continuation bytes
    meta_character,      // mlterm's 8-bit Alt: characters U+0080..U+00BF, each a byte of the character
};

struct KeyDecoder {
    DecoderState state = DecoderState::ground;
    unsigned char introducer = 0;  // in state introducer: the byte after the Escape
    char parameters[48] = {};      // parameter bytes of a control sequence, cut at 47
    int parameter_count = 0;
    bool not_a_key = false;            // the sequence has a byte no key's form has: it ends as nothing
    int mouse_bytes_left = 0;          // of a legacy mouse report
    bool alt_character = false;        // the character being read came right after an Escape: it is Alt+key
    int utf8_code = 0;                 // the character collected so far
    int utf8_needed = 0;               // continuation bytes still to come (in a control string too)
    int utf8_minimum = 0;              // smallest code point for the sequence's length (overlong forms rejected)
    unsigned char meta_bytes[4] = {};  // in state meta_character: the UTF-8 bytes it has given so far
    int meta_count = 0;
    bool meta_lead_byte = false;    // in state meta_character: the first byte of the next character (0xC2) came
    unsigned char control_key = 0;  // Ctrl+C, Ctrl+\ or Ctrl+Z given by a sequence, for feed_byte to return
};

// Feeds one byte; codes of finished keys go to `out`: at most two of its own, and at most two more for
// a key it ends that was held before it (Escape then a NUL gives 27, 0, 3). Returns the control byte
// of a Ctrl+C (3), Ctrl+\ (28) or Ctrl+Z (26) that a sequence gave, else 0.
unsigned char feed_byte(KeyDecoder& decoder, unsigned char byte, KeyQueue& out);

// The short wait on a terminal ran out with nothing more arriving: a held Escape becomes 27, a held
// Escape and introducer that Alt key, a held beginning of mlterm's Alt xterm's Alt key. Anything else
// held stays held, to be finished by the bytes to come.
void feed_timeout(KeyDecoder& decoder, KeyQueue& out);

// The input ended: a held Escape, or Escape and introducer, gives its key as after the wait; anything
// else held is dropped, and the decoder starts afresh.
void feed_end(KeyDecoder& decoder, KeyQueue& out);

// True only while the wait would tell something: an Escape, an Escape and an introducer, or what may
// begin mlterm's Alt (a character U+00D0, U+00D1 or U+00E2, and U+0084 after U+00E2) is held.
bool decoder_waiting(const KeyDecoder& decoder);

// How long a terminal is given to send the rest of a sequence before feed_timeout.
inline constexpr int escape_wait_ms = 40;

// One key as read_key's codes, where the keyboard gives keys rather than a terminal's bytes (the Windows
// console's key events): a character's byte (count 1), or 0 and a scan code (count 2); or, with count 0,
// a `control` byte as feed_byte returns it (Ctrl+Break is Ctrl+C's, 3). Count 0 and no control: nothing.
struct KeyPress {
    unsigned char codes[2] = {};
    int count = 0;
    unsigned char control = 0;
};
