// expected_screens.hpp: heapsort's screen with its built-in sample, written out by hand once for the
// in-process and the end-to-end test.
#pragma once

#include <string>
#include <vector>

// The unsorted row, an empty line and a row after every exchange; the building phase writes nothing.
inline const std::vector<std::string> heapsort_screen = {
    "   с   н   е   г   о   в   и   к   о   в", "",
    "   о   о   и   н   в   в   е   к   г   с", "   о   н   и   к   в   в   е   г   о   с",
    "   н   к   и   г   в   в   е   о   о   с", "   к   е   и   г   в   в   н   о   о   с",
    "   и   е   в   г   в   к   н   о   о   с", "   е   г   в   в   и   к   н   о   о   с",
    "   г   в   в   е   и   к   н   о   о   с", "   в   в   г   е   и   к   н   о   о   с",
    "   в   в   г   е   и   к   н   о   о   с",
};
