// decimal.hpp: the one decimal formatter of the console, for numbers on the screen, cursor positions
// and failure reports. It takes no memory and no locks, so it is safe in a signal handler.
//
//   format_decimal(-5, 0, out) writes "-5";  format_decimal(7, 3, out) writes "007".
#pragma once

// Room for any long with its sign.
inline constexpr int decimal_room = 21;

// Writes `value` in decimal into `out` with at least `digits` digits (leading zeros) and a minus sign
// when negative; returns the number of bytes written. `out` must hold decimal_room bytes.
constexpr int format_decimal(long value, int digits, char* out) {
    unsigned long magnitude = value < 0 ? 0ul - static_cast<unsigned long>(value) : static_cast<unsigned long>(value);
    char reversed[decimal_room];
    int count = 0;
    do {
        reversed[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while ((magnitude > 0 || count < digits) && count < decimal_room - 1);
    int length = 0;
    if (value < 0) out[length++] = '-';
    while (count > 0) out[length++] = reversed[--count];
    return length;
}
