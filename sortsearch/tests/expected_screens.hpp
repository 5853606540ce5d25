// expected_screens.hpp: sortsearch's screen with its built-in sample and key, written out by hand once
// for the end-to-end test.
#pragma once

#include <string>
#include <vector>

// The unsorted row, the heading and the explanation, the sorted row, an empty line and the result; the
// cursor waits after the result, which has no line end of its own.
inline const std::vector<std::string> sortsearch_screen = {
    "   К   В   И   С   Е   Р   Т   А   М   Е   Н   А   Л   О   Г",
    "                         Сначала сортируем",
    "    Задание выполняю согласно задания №-6 в массиве, а не в списке",
    "   А   А   В   Г   Е   Е   И   К   Л   М   Н   О   Р   С   Т",
    "",
    "                         Элемент- Е -найден",
};
