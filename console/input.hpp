// input.hpp: keys from standard input: a terminal's bytes through the key decoder (keys.hpp), or where
// the keyboard gives key events (the Windows console) their codes as the platform reads them; the same
// rules for the control keys either way.
//
// On a terminal the decoder's short wait for the rest of a sequence runs only while it holds what may
// be a key by itself (a lone Escape); from a pipe or a file there is no timing: the bytes decide, and
// the end of input ends what is held. A read that fails (a closed standard input included) stops the
// program with its error number; the end of input is no failure.
#pragma once

#include "console/code_place.hpp"
#include "console/keys.hpp"

namespace console_internal {

enum class InputKind { terminal, stream, closed };

// All the program's input, one for the program (`input`): the kind found at start, the decoder and
// the codes it decoded (`keys`, see KeyQueue for its capacity). Once `ended`, no byte is read again;
// the codes left in `keys` are still read.
struct InputState {
    InputKind kind = InputKind::stream;
    int closed_error = 0;  // for a closed standard input, the error found at start
    KeyDecoder decoder;
    KeyQueue keys;
    bool ended = false;  // the end of input was read
};

extern InputState input;

void start_input(InputKind kind, int closed_error);

// Waits for what input has and turns it into key codes in `input.keys`: false once input has ended and
// no key is left. Returns early (true) when a signal is noted; a failed read stops the program at `where`.
bool read_input(CodePlace where);

}  // namespace console_internal
