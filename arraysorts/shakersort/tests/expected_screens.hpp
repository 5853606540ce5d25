// expected_screens.hpp: shakersort's screen with its built-in sample, written out by hand once for the
// in-process and the end-to-end test.
#pragma once

#include <string>
#include <vector>

// Every line the program writes before it waits for Enter; the screen holds them all.
inline const std::vector<std::string> shakersort_screen = {
    "   п   и   р   о   ж   н   ы   е", "  Левая  L= 2;",
    "   е   и   п   р   о   ж   н   ы", "  Левая  L= 4;  Правая  R= 4;",
    "   е   и   п   о   р   ж   н   ы", "  Правая  R= 5;",
    "   е   и   п   о   ж   р   н   ы", "  Правая  R= 6;",
    "   е   и   п   о   ж   н   р   ы", "  Левая  L= 4;  Правая  R= 4;",
    "   е   ж   и   о   п   н   р   ы", "  Правая  R= 5;",
    "   е   ж   и   о   н   п   р   ы", "",
    "       Отсортированный массив",    "   е   ж   и   н   о   п   р   ы",
};
