#include "console/input.hpp"

#include <errno.h>

#include "console/failure.hpp"
#include "console/system.hpp"
#include "console/terminal.hpp"

InputState input;

namespace {

constexpr unsigned char suspend_character = 'Z' - '@';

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
    const int ready = wait_for_input(standard_input, timed ? escape_wait_ms : -1);
    if (ready < 0) {
        if (errno == EINTR) return true;
        run_error(errno, where);
    }
    if (ready == 0) {
        feed_timeout(input.decoder, input.keys);
        return true;
    }
    unsigned char bytes[128];
    const std::ptrdiff_t got = read_ready_input(standard_input, bytes, static_cast<std::size_t>(read_room()));
    if (got < 0) {
        if (errno == EINTR || errno == EAGAIN) return true;  // a noted signal is acted on first
        run_error(errno, where);
    }
    if (got == 0) {
        end_of_input();
        return !queue_empty(input.keys);
    }
    const int interrupt = break_key();
    for (std::ptrdiff_t i = 0; i < got; ++i) {
        // Ctrl+C typed as a key is noted as the signal would be; the keys after it are dropped with it.
        if (interrupt != 0 && bytes[i] == interrupt) {
            signal_notes.break_pending = 1;
            return true;
        }
        // Where Ctrl+C comes as a key, so does Ctrl+Z: a stop that no shell could resume, ignored.
        if (interrupt != 0 && bytes[i] == suspend_character) continue;
        const unsigned char control = feed_byte(input.decoder, bytes[i], input.keys);
        if (control == 0) continue;
        // Ctrl+C, Ctrl+\ or Ctrl+Z as a sequence, which no line discipline reads: done as the terminal
        // does for its byte, or else taken as that byte.
        if (input.kind == InputKind::terminal && signal_control_key(control)) {
            if (signal_notes.break_pending != 0) return true;
        } else if (interrupt != 0 && control == interrupt) {
            signal_notes.break_pending = 1;
            return true;
        } else if (interrupt == 0 || control != suspend_character) {
            feed_byte(input.decoder, control, input.keys);
        }
    }
    return true;
}

void discard_keys() {
    clear_queue(input.keys);
    input.decoder = KeyDecoder{};
}
