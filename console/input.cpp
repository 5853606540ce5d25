#include "console/input.hpp"

#include <errno.h>

#include "console/failure.hpp"
#include "console/platform.hpp"

namespace console_internal {

InputState input;

namespace {

constexpr unsigned char suspend_character = 'Z' - '@';
constexpr unsigned char quit_character = '\\' - '@';

// A byte that came as a key, typed or given by a sequence. Where Ctrl+C comes as a key (break_key), it
// is noted as the signal would be, and the keys after it are dropped with it. Ctrl+Z and Ctrl+\ come
// as keys there too: a stop that no shell could resume and a quit, which a terminal whose line
// discipline takes them for signals never passes on as keys. Both are dropped, on every platform alike.
enum class TypedByte { key, dropped, break_noted };

TypedByte typed_byte(int interrupt, unsigned char byte) {
    if (interrupt == 0) return TypedByte::key;
    if (byte == interrupt) {
        signal_notes.break_pending = 1;
        return TypedByte::break_noted;
    }
    return byte == suspend_character || byte == quit_character ? TypedByte::dropped : TypedByte::key;
}

// Ctrl+C, Ctrl+\ or Ctrl+Z as a sequence (or Windows' Ctrl+Break as a key), which no line discipline
// reads: done as the terminal does for its byte, or else taken as that byte typed. False once a break
// is noted: the keys after it are dropped with it.
bool take_control(int interrupt, unsigned char control) {
    if (input.kind == InputKind::terminal && platform.signal_control_key(control))
        return signal_notes.break_pending == 0;
    const TypedByte typed = typed_byte(interrupt, control);
    if (typed == TypedByte::key) push_code(input.keys, control);
    return typed != TypedByte::break_noted;
}

// A terminal's bytes, each through the decoder, up to a break.
void take_bytes(int interrupt, const unsigned char* bytes, std::ptrdiff_t count) {
    for (std::ptrdiff_t i = 0; i < count; ++i) {
        const TypedByte typed = typed_byte(interrupt, bytes[i]);
        if (typed == TypedByte::break_noted) return;
        if (typed == TypedByte::dropped) continue;
        const unsigned char control = feed_byte(input.decoder, bytes[i], input.keys);
        if (control != 0 && !take_control(interrupt, control)) return;
    }
}

// Keys as their codes, up to a break, by the same rules: a character's byte as a typed byte, a control
// as one that passed the line discipline.
void take_key_presses(int interrupt, const KeyPress* keys, int count) {
    for (int i = 0; i < count; ++i) {
        const KeyPress& key = keys[i];
        if (key.control != 0 && !take_control(interrupt, key.control)) return;
        if (key.count == 1) {
            const TypedByte typed = typed_byte(interrupt, key.codes[0]);
            if (typed == TypedByte::break_noted) return;
            if (typed == TypedByte::dropped) continue;
        }
        for (int k = 0; k < key.count; ++k) push_code(input.keys, key.codes[k]);
    }
}

// Reads no more than the queue can take: each byte gives at most two codes, and a key held from the
// last read two more (Escape then a NUL gives 27, 0, 3); each key press at most two.
int read_room() {
    const int room = (static_cast<int>(sizeof input.keys.codes) - input.keys.count - 2) / 2;
    return room < 128 ? room : 128;
}

void end_of_input() {
    input.ended = true;
    feed_end(input.decoder, input.keys);
}

// Makes `call` with the noted signals held off, unless one has been noted already: then -1 with errno
// EINTR, and the note is acted on first. The look at the notes and the call are one step, so that a
// signal that comes between them is never missed: it waits until the call lets it in (the wait), or
// until the call is made (the read after a wait, which a stop would otherwise leave to the
// terminal's own line mode, where it waits for a whole line with nothing noted acted on).
template <typename Call>
auto with_signals_held(Call call) -> decltype(call()) {
    platform.hold_signals();
    if (signal_noted()) {
        platform.let_signals();
        errno = EINTR;
        return -1;
    }
    const auto result = call();
    const int saved_errno = errno;
    platform.let_signals();
    errno = saved_errno;
    return result;
}

// Reads the keys waiting as their codes (the Windows console's key events).
void read_key_presses(CodePlace where) {
    KeyPress keys[sizeof input.keys.codes / 2];  // as many as read_room can allow
    const int got = with_signals_held(
        [&] { return retry_interrupted([&] { return platform.read_key_events(standard_input, keys, read_room()); }); });
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return;  // a noted signal is acted on first
        run_error(errno, where);
    }
    take_key_presses(platform.break_key(), keys, got);
}

// Reads a terminal's bytes; false once input has ended and no key is left.
bool read_bytes(CodePlace where) {
    unsigned char bytes[128];
    const std::ptrdiff_t got = with_signals_held([&] {
        return retry_interrupted(
            [&] { return platform.read(standard_input, bytes, static_cast<std::size_t>(read_room())); });
    });
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return true;  // a noted signal is acted on first
        run_error(errno, where);
    }
    if (got == 0) {
        end_of_input();
        return !queue_empty(input.keys);
    }
    take_bytes(platform.break_key(), bytes, got);
    return true;
}

}  // namespace

void start_input(InputKind kind, int closed_error) {
    input.kind = kind;
    input.closed_error = closed_error;
    input.decoder = KeyDecoder{};
    clear_queue(input.keys);
    input.ended = false;
}

bool read_input(CodePlace where) {
    if (input.kind == InputKind::closed) run_error(input.closed_error, where);
    if (input.ended) return !queue_empty(input.keys);
    const bool timed = input.kind == InputKind::terminal && decoder_waiting(input.decoder);
    const int ready =
        with_signals_held([&] { return platform.wait_for_input(standard_input, timed ? escape_wait_ms : -1); });
    if (ready < 0) {
        if (errno == EINTR) return true;
        run_error(errno, where);
    }
    if (ready == 0) {
        feed_timeout(input.decoder, input.keys);
        return true;
    }
    if (input.kind == InputKind::terminal && platform.read_key_events != nullptr) {
        read_key_presses(where);
        return true;
    }
    return read_bytes(where);
}

}  // namespace console_internal
