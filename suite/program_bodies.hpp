// program_bodies.hpp: each program's body as its main() runs it, on its built-in sample, by name.
//
// One row a program of the table of programs (cmake/programs.cmake), in its order: the build writes
// the rows from that table, and each row's run is the program's NAME::run_NAME(). The library
// program_bodies (the top-level CMakeLists.txt) links the body of every program of the table: the
// web page's module starts a program by its name from it, and the tests run every program in-process,
// on the in-memory console.
#pragma once

#include <span>

struct ProgramBody {
    const char* name;
    void (*run)();  // the body alone: no start_console() before it, no end_program() after it
};

// Constant-initialised (a view of the rows' array), so that it is whole before any code runs.
extern const std::span<const ProgramBody> program_bodies;
