// polling.hpp: the one way the tests wait for something outside them (a screen, a file, a process):
// ask again and again until it holds or a deadline has passed. Header only.
//
// poll_until(deadline, holds) asks `holds` at once and then after every pause; it returns true as soon
// as it holds, false once it still does not after the deadline. It is asked once more after the
// deadline has passed, so what holds at the very end still counts.
//
//   poll_until(10s, [&] { return file_exists(path); })
#pragma once

#include <chrono>
#include <thread>

template <typename Holds>
bool poll_until(std::chrono::milliseconds deadline, Holds holds,
                std::chrono::milliseconds pause = std::chrono::milliseconds(5)) {
    const auto until = std::chrono::steady_clock::now() + deadline;
    for (;;) {
        if (holds()) return true;
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(pause);
    }
}
