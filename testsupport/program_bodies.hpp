// program_bodies.hpp: each program's body as its main() runs it, on its built-in sample, by name.
//
// One row a program of the table of programs (programs.hpp), in its order: the build writes the rows
// from cmake/programs.cmake, and each row's run is the program's NAME::run_NAME(). A test that links
// test_program_bodies runs every program in-process, on the in-memory console.
#pragma once

#include <iterator>

#include "testsupport/programs.hpp"

struct ProgramBody {
    const char* name;
    void (*run)();  // the body alone: no start_console() before it, no end_program() after it
};

extern const ProgramBody program_bodies[std::size(suite_programs)];
