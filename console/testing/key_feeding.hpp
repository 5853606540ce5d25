// key_feeding.hpp: bytes fed to the key decoder (console/keys.hpp) as the input layer feeds them, for
// the decoder's tests and fuzzers: the codes it queues taken out in order, and the control bytes it
// returns (Ctrl+C's, Ctrl+\'s and Ctrl+Z's, which are not queued) collected beside them. Header only.
#pragma once

#include <string_view>
#include <vector>

#include "console/keys.hpp"

// Feeds `bytes` one at a time, with no wait running out between them; a control byte the decoder
// returns goes to `controls` (dropped where that is null).
inline void feed_bytes(KeyDecoder& decoder, std::string_view bytes, KeyQueue& queue, std::vector<int>* controls) {
    for (const char byte : bytes) {
        const int control = feed_byte(decoder, static_cast<unsigned char>(byte), queue);
        if (control != 0 && controls != nullptr) controls->push_back(control);
    }
}

// Takes every queued code out of `queue`, in order, onto the end of `into`.
inline void drain_codes(KeyQueue& queue, std::vector<int>& into) {
    while (!queue_empty(queue)) into.push_back(pop_code(queue));
}
