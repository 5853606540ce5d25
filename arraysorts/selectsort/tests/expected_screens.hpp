// expected_screens.hpp: selectsort's screen with its built-in sample, written out by hand once for the
// end-to-end test.
#pragma once

#include <string>
#include <vector>

// The unsorted row, the heading, a step line and a row for each of the seven steps, then an empty line,
// the closing heading and the sorted row; the cursor waits on the line under it.
inline const std::vector<std::string> selectsort_screen = {
    "   п   и   р   о   ж   н   ы   е",
    "                         Пошаговая сортировка",
    "Номера эл. сортировки  \"1\" и \"8\"; Элемент \" п \" меняем местами с эл.\" е \"",
    "   е   и   р   о   ж   н   ы   п",
    "Номера эл. сортировки  \"2\" и \"5\"; Элемент \" и \" меняем местами с эл.\" ж \"",
    "   е   ж   р   о   и   н   ы   п",
    "Номера эл. сортировки  \"3\" и \"5\"; Элемент \" р \" меняем местами с эл.\" и \"",
    "   е   ж   и   о   р   н   ы   п",
    "Номера эл. сортировки  \"4\" и \"6\"; Элемент \" о \" меняем местами с эл.\" н \"",
    "   е   ж   и   н   р   о   ы   п",
    "Номера эл. сортировки  \"5\" и \"6\"; Элемент \" р \" меняем местами с эл.\" о \"",
    "   е   ж   и   н   о   р   ы   п",
    "Номера эл. сортировки  \"6\" и \"8\"; Элемент \" р \" меняем местами с эл.\" п \"",
    "   е   ж   и   н   о   п   ы   р",
    "Номера эл. сортировки  \"7\" и \"8\"; Элемент \" ы \" меняем местами с эл.\" р \"",
    "   е   ж   и   н   о   п   р   ы",
    "",
    "       Отсортированный массив",
    "   е   ж   и   н   о   п   р   ы",
};
