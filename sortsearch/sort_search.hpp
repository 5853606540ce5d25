// sort_search.hpp: the sortsearch program: quicksort of 15 short texts, then binary search for a key.
//
// The screen it leaves, from line 1:
//   the sample row (each value right-aligned in four columns), the heading "Сначала сортируем", the
//   explanatory line, the sorted row, an empty line, and the result sentence with no line end (the typed
//   line echoes after it): "Элемент- Е -найден" when key Е is found, "Данного элемента- Е -нет в списке"
//   when it is not.
// The body then waits for Enter and returns; main ends the program with status 0.
#pragma once

#include "key_array.hpp"

namespace sortsearch {

// The built-in sample: capital letters, some repeated, the built-in key among them.
inline constexpr SampleTexts builtin_sample = {{
    ShortText<255>{},
    "К"_t,
    "В"_t,
    "И"_t,
    "С"_t,
    "Е"_t,
    "Р"_t,
    "Т"_t,
    "А"_t,
    "М"_t,
    "Е"_t,
    "Н"_t,
    "А"_t,
    "Л"_t,
    "О"_t,
    "Г"_t,
}};

// The letter the built-in run looks for.
inline constexpr KeyText builtin_key = "Е"_t;

// The program body: sorts `sample`, shows it before and after, searches for `key` and waits for Enter.
// Each call starts afresh, so tests may run it several times in one process.
void run_sortsearch(const SampleTexts& sample, const KeyText& key);

// The program body on the built-in sample and key, as main() runs it.
void run_sortsearch();

}  // namespace sortsearch
