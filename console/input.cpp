#include "console/input.hpp"

#include <errno.h>

#include "console/failure.hpp"
#include "console/platform.hpp"

namespace console_internal {

InputState input;

namespace {

constexpr unsigned char suspend_character = 'Z' - '@';
constexpr unsigned char quit_character = '\\' - '@';

// Where Ctrl+C comes as a key (break_key), so do Ctrl+Z and Ctrl+\: a stop that no shell could
// resume and a quit, which a terminal whose line discipline takes them for signals never passes on as
// keys. Both are dropped, on every platform alike.
bool signal_only_key(int interrupt, unsigned char byte) {
    return interrupt != 0 && (byte == suspend_character || byte == quit_character);
}

// Feeds one byte that came as a key, typed or given by a sequence, to the decoder. Ctrl+C typed as a
// key (break_key) is noted as the signal would be, and -1 returned: the keys after it are dropped with
// it. Ctrl+Z and Ctrl+\ there are dropped alone. Else the control byte a sequence it ends gave
// (feed_byte), or 0.
int feed_key(int interrupt, unsigned char byte) {
    if (interrupt != 0 && byte == interrupt) {
        signal_notes.break_pending = 1;
        return -1;
    }
    return signal_only_key(interrupt, byte) ? 0 : feed_byte(input.decoder, byte, input.keys);
}

// Reads no more than the queue can take: each byte gives at most two codes, and a key held from the
// last read two more (Escape then a NUL gives 27, 0, 3).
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

}  // namespace

void start_input(InputKind kind, int closed_error) {
    input.kind = kind;
    input.closed_error = closed_error;
    input.decoder = KeyDecoder{};
    clear_queue(input.keys);
    input.ended = false;
}

bool feed_keys(CodePlace where) {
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
    const int interrupt = platform.break_key();
    for (std::ptrdiff_t i = 0; i < got; ++i) {
        const int control = feed_key(interrupt, bytes[i]);
        if (control < 0) return true;
        if (control == 0) continue;
        // Ctrl+C, Ctrl+\ or Ctrl+Z as a sequence, which no line discipline reads: done as the terminal
        // does for its byte, or else taken as that byte.
        if (input.kind == InputKind::terminal && platform.signal_control_key(static_cast<unsigned char>(control))) {
            if (signal_notes.break_pending != 0) return true;
            continue;
        }
        if (feed_key(interrupt, static_cast<unsigned char>(control)) < 0) return true;
    }
    return true;
}

void discard_keys() {
    clear_queue(input.keys);
    input.decoder = KeyDecoder{};
}

}  // namespace console_internal
