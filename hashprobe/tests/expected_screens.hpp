// expected_screens.hpp: hashprobe's screens with its built-in words, written out by hand once for the
// in-process, the end-to-end and the fault tests. Each screen is cleared before it is written; the
// cursor waits in column 1 of the line given with it.
#pragma once

#include <string>
#include <vector>

inline const std::vector<std::string> menu_screen = {
    "         СТРОИМ ХЭШ-ТАБЛИЦУ.", "", "1. квадратичные пробы", "2. показать хэш-таблицу", "3. выход",
};
inline const int menu_cursor_line = 7;

// The table view before the first probes: only its heading.
inline const std::vector<std::string> empty_table_screen = {"Просмотр хэш-таблицы.", ""};
inline const int empty_table_cursor_line = 3;

inline const std::vector<std::string> probes_screen = {"Квадратичные пробы.", "", "Количество коллизий : 0"};
inline const int probes_cursor_line = 4;

// The table view after the probes of the built-in words.
inline const std::vector<std::string> filled_table_screen = {
    "Просмотр хэш-таблицы.",
    "",
    "1 - к",
    "2 - в",
    "3 - а",
    "4 - д",
    "5 - р",
    "6 - т",
    "7 - и",
    "8 - ч",
    "9 - н",
    "10 - ы",
    "11 - е",
    "12 - п",
    "13 - о",
    "14 - б",
    "15 - х",
    "16 - э",
    "17 - ш",
    "18 - л",
};
inline const int filled_table_cursor_line = 21;
