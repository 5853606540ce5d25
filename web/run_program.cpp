// run_program.cpp: the entry of the web module, which holds every program of the suite; the page
// starts one by its name. A program runs here as its main() runs it: the console started, the
// program's body NAME::run_NAME() on its built-in sample, the end.
#include <emscripten/emscripten.h>

#include <string_view>

#include "console/console.hpp"
#include "console/web/program_name.hpp"

// One line PROGRAM(name) for each program of the table in cmake/programs.cmake.
#define PROGRAM(name)  \
    namespace name {   \
    void run_##name(); \
    }
#include "web_programs.inc"
#undef PROGRAM

namespace {

struct ProgramEntry {
    const char* name;
    void (*run)();  // the body alone, as main() calls it
};

constexpr ProgramEntry programs[] = {
#define PROGRAM(name) {#name, name::run_##name},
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
        start_console();
        program.run();
        end_program(0);
    }
    return -1;
}
