/*
 * Keeps key codes in a fixed ring, the oldest at `first`, so adding and taking move no other code.
 */
#include "console/keys.hpp"

bool queue_empty(const KeyQueue& queue) { return queue.count == 0; }

void push_code(KeyQueue& queue, unsigned char code) {
    constexpr int capacity = sizeof queue.codes;
    if (queue.count == capacity) return;  // a flood of keys nobody reads: the newest are dropped
    queue.codes[(queue.first + queue.count) % capacity] = code;
    ++queue.count;
}

// Call only while queue_empty is false: nothing here tests it, and `count` would go below 0.
unsigned char pop_code(KeyQueue& queue) {
    const unsigned char code = queue.codes[queue.first];
    queue.first = (queue.first + 1) % static_cast<int>(sizeof queue.codes);
    --queue.count;
    return code;
}

void clear_queue(KeyQueue& queue) {
    queue.first = 0;
    queue.count = 0;
}
