// expected_screens.hpp: shellsort's screen with its built-in sample, written out by hand once for the
// in-process and the end-to-end test.
#pragma once

#include <string>
#include <vector>

// The 24 lines the program writes; while it waits for Enter they fill the screen but its last line, and
// the line end of Enter scrolls the first of them off.
inline const std::vector<std::string> shellsort_screen = {
    "   п   и   р   о   ж   н   ы   е", "          3-я сортировка",         "   о   и   р   п   ж   н   ы   е",
    "   о   ж   р   п   и   н   ы   е", "   о   ж   н   п   и   р   ы   е", "   о   ж   н   п   и   р   ы   е",
    "   о   е   н   п   ж   р   ы   и", "   н   е   о   п   ж   р   ы   и", "           2-я сортировка",
    "   н   е   о   п   ж   р   ы   и", "   ж   е   н   п   о   р   ы   и", "   ж   е   н   п   о   р   ы   и",
    "   ж   е   н   п   о   р   ы   и", "   ж   е   н   и   о   п   ы   р", "   е   ж   н   и   о   п   ы   р",
    "           1-я сортировка",        "   е   ж   н   и   о   п   ы   р", "   е   ж   и   н   о   п   ы   р",
    "   е   ж   и   н   о   п   ы   р", "   е   ж   и   н   о   п   ы   р", "   е   ж   и   н   о   п   ы   р",
    "   е   ж   и   н   о   п   р   ы", "       Отсортированный массив",    "   е   ж   и   н   о   п   р   ы",
};
