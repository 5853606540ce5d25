// screen_operations.hpp: what the output layer asks of a terminal, as operations rather than bytes.
//
// The output layer (output.hpp) decides what the window must show and says it through this record; it
// never writes the terminal's language itself. Each platform performs the operations its own way:
// POSIX terminals and the page through the terminal encoder (terminal_encoder.cpp), the one writer of
// escape sequences in the console, which buffers the terminal's bytes for the output layer to write;
// the Windows console through its own calls (windows/console_screen.cpp). Positions are the window's,
// from line 1, column 1 at its top left corner.
//
// An operation that fails is kept, and nothing more is done until `send`, which performs what is still
// held and returns the error number of the first failure since the last send (0 for none). `send` is
// also what the stack guard's stop calls to put out what was held: it puts nothing new.
#pragma once

namespace console_internal {

struct ScreenOperations {
    void (*text)(const unsigned char* glyphs, int count);  // code page 866 glyphs from the cursor on
    void (*carriage_return)();                             // to column 1
    void (*line_feed)();                                   // down one line in the same column; scrolls at the bottom
    void (*backspace)();                                   // one column left, unless in column 1
    void (*bell)();
    void (*cursor_to)(int line, int column);
    void (*clear)();  // cursor home, then every cell blank to the end of the window
    int (*send)();
};

// The terminal encoder's operations (terminal_encoder.cpp), and its record: a constant, so that the
// record in use can start as it before any code runs.
namespace terminal_encoding {
void text(const unsigned char* glyphs, int count);
void carriage_return();
void line_feed();
void backspace();
void bell();
void cursor_to(int line, int column);
void clear();
int send();
}  // namespace terminal_encoding

inline constexpr ScreenOperations terminal_encoder = {
    .text = terminal_encoding::text,
    .carriage_return = terminal_encoding::carriage_return,
    .line_feed = terminal_encoding::line_feed,
    .backspace = terminal_encoding::backspace,
    .bell = terminal_encoding::bell,
    .cursor_to = terminal_encoding::cursor_to,
    .clear = terminal_encoding::clear,
    .send = terminal_encoding::send,
};

// The platform's record, chosen by the build: the encoder, or the Windows console's own.
extern const ScreenOperations& platform_screen;

// What the output layer calls: starts as the platform's; a test may put another in place. Both are
// defined beside the platform's record (console/platform.hpp), in its file, and constant-initialised:
// a constructor of another file's that ran first finds them ready.
extern ScreenOperations screen_operations;

}  // namespace console_internal
