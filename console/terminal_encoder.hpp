// terminal_encoder.hpp: the one way out for the console's bytes: one buffer, and its write to standard
// output.
//
// To a terminal that takes bytes (POSIX's, and the page's xterm.js) the screen operations
// (screen_operations.hpp) go as the terminal's language, by `terminal_encoder`, the one writer of
// escape sequences in the console: glyphs as UTF-8, carriage return, line feed, backspace and bell as
// themselves, and three sequences of ECMA-48 (cursor home `ESC [ H`, erase the display `ESC [ 2 J`,
// cursor position `ESC [ line ; column H`). To a pipe or a file the output layer's plain lines go
// through here too, as UTF-8 text. Nothing goes the other way: the Windows console's keys come as key
// codes, never as sequences.
//
// The bytes are held in one buffer of 16384 bytes and written when it is full and at a send. The first
// failed write is kept: nothing is held or written after it, and every send returns its error number.
#pragma once

#include "console/screen_operations.hpp"

namespace console_internal {

// What is held for standard output, one for the program (`encoder`): `count` bytes (0..16384) not yet
// written. Once `error` is set it never changes again, and nothing more is held or written.
struct EncoderState {
    char buffer[16384];
    int count = 0;
    int error = 0;  // the error number of the first failed write
};

extern EncoderState encoder;

// The screen operations as a terminal's bytes; their send is send_encoded's.
extern const ScreenOperations terminal_encoder;

// Empties the buffer and forgets a failure, at start.
inline void start_encoder() {
    encoder.count = 0;
    encoder.error = 0;
}

// Holds the UTF-8 of `count` code page 866 glyphs.
void encode_glyphs(const unsigned char* glyphs, int count);

// Holds `count` bytes as they are.
void encode_bytes(const char* bytes, int count);

// Writes what is held. Returns 0, or the error number of the first failed write.
int send_encoded();

// The error number of the first failed write, 0 while none has failed: a write made because the buffer
// was full may fail in the middle of an output statement.
inline int encoder_failure() { return encoder.error; }

}  // namespace console_internal
