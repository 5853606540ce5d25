// run_program.cpp: the entry of the web module, which holds every program of the suite; the page
// starts one by its name. Each program's own main.cpp is its entry here, compiled as
// program_main_NAME (cmake/programs.cmake), so that a program starts in the page as it does anywhere.
#include <emscripten/emscripten.h>

#include <string_view>

#include "console/web/program_name.hpp"

// One line PROGRAM(name) for each program of the table in cmake/programs.cmake.
#define PROGRAM(name) int program_main_##name();
#include "web_programs.inc"
#undef PROGRAM

namespace {

struct ProgramEntry {
    const char* name;
    int (*start)();  // never returns: the program ends through the console
};

constexpr ProgramEntry programs[] = {
#define PROGRAM(name) {#name, program_main_##name},
#include "web_programs.inc"
#undef PROGRAM
};

}  // namespace

// Runs the program called `name` to its end, which the page is told of. Returns -1 at once for a
// name that is no program's.
extern "C" EMSCRIPTEN_KEEPALIVE int run_program(const char* name) {
    for (const ProgramEntry& program : programs) {
        if (std::string_view(name) != program.name) continue;
        set_web_program_name(program.name);
        return program.start();
    }
    return -1;
}
