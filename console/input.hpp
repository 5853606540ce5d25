// input.hpp: keys from standard input, through the key decoder (keys.hpp), and the typed line's echo.
//
// On a terminal the decoder's short wait for the rest of a sequence runs only while it holds what may
// be a key by itself (a lone Escape); from a pipe or a file there is no timing: the bytes decide, and
// the end of input ends what is held. A read that fails (a closed standard input included) stops the
// program with its error number; the end of input is no failure.
#pragma once

#include "console/code_place.hpp"
#include "console/keys.hpp"

enum class InputKind { terminal, stream, closed };

struct InputState {
    InputKind kind = InputKind::stream;
    int closed_error = 0;  // for a closed standard input, the error found at start
    KeyDecoder decoder;
    KeyQueue keys;
    bool ended = false;                // the end of input was read
    const LineEditor* line = nullptr;  // the line being typed, while wait_enter reads one
};

extern InputState input;

void start_input(InputKind kind, int closed_error);

// Waits for what input has and feeds it to the decoder: false once input has ended and no key is left.
// Returns early (true) when a signal is noted; a failed read stops the program at `where`.
bool feed_keys(CodePlace where);

// Ctrl+C: every key not yet read is dropped, with what the decoder holds.
void discard_keys();

// Applies one key to the line being typed and shows its echo. To a pipe or a file, which cannot take
// back what it was sent, the line is shown once it is finished.
void edit_typed_line(LineEditor& editor, unsigned char code);

// Shows the line being typed as it stands, where it is not shown yet (before "^C" to a pipe or file).
void show_unfinished_line();
