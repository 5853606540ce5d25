// run_program.cpp: the entry of the web module, which holds every program of the suite; the page
// starts one by its name. A program runs here as its main() runs it: the console started, the
// program's body NAME::run_NAME() on its built-in sample, the end. The bodies are those of the table
// of programs (cmake/programs.cmake, the library program_bodies), as the tests run them; the module
// exports run_program by name (web/CMakeLists.txt).
#include <string_view>

#include "console/console.hpp"
#include "console/web/program_name.hpp"
#include "suite/program_bodies.hpp"

// Runs the program called `name` to its end, which the page is told of. Returns -1 at once for a
// name that is no program's.
extern "C" int run_program(const char* name) {
    for (const ProgramBody& program : program_bodies) {
        if (std::string_view(name) != program.name) continue;
        set_web_program_name(program.name);
        start_console();
        program.run();
        end_program(0);
    }
    return -1;
}
