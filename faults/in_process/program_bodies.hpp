// program_bodies.hpp: each program's body as its main() runs it, on its built-in sample, by name.
//
// listmerge and sortsearch each have a sample type of the same name, so their bodies are reached
// from separate sources.
#pragma once

struct ProgramBody {
    const char* name;
    void (*run)();
};

extern const ProgramBody program_bodies[7];

void run_sortsearch();
