// key_feeding.hpp: bytes fed to the key decoder (console/keys.hpp) as the input layer feeds them, for
// the decoder's tests and fuzzers: the codes it queues taken out in order, and the control bytes it
// returns (Ctrl+C's, Ctrl+\'s and Ctrl+Z's, which are not queued) collected beside them. Header only.
#pragma once

#include <string_view>
#include <vector>

#include "console/keys.hpp"

// Feeds one byte; a control byte it returns goes to `controls` (dropped where that is null).
inline void feed_key_byte(KeyDecoder& decoder, unsigned char byte, KeyQueue& queue, std::vector<int>* controls) {
    const int control = feed_byte(decoder, byte, queue);
    if (control != 0 && controls != nullptr) controls->push_back(control);
}

// Feeds `bytes` one at a time, with no wait running out between them.
inline void feed_key_bytes(KeyDecoder& decoder, std::string_view bytes, KeyQueue& queue, std::vector<int>* controls) {
    for (const char byte : bytes) feed_key_byte(decoder, static_cast<unsigned char>(byte), queue, controls);
}

// Takes every queued code out of `queue`, in order, onto the end of `into`.
inline void drain_codes(KeyQueue& queue, std::vector<int>& into) {
    while (!queue_empty(queue)) into.push_back(pop_code(queue));
}
