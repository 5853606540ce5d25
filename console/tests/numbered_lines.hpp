// numbered_lines.hpp: rows of numbered lines ("строка 1", "строка 2", ...) written on the in-memory
// console, the screen of the typed-line and redraw tests.
#pragma once

#include "console/console.hpp"

// Writes `count` lines "строка N", each its own output statement.
inline void write_numbered_lines(int count) {
    for (int i = 1; i <= count; ++i) {
        write_text("строка"_t, 0);
        write_char(' ', 0);
        write_int(i, 0);
        end_line();
        check_io();
    }
}
