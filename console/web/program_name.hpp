// program_name.hpp: the name of the program a web module runs, which the page chooses (one module
// holds every program of the suite). The entry that starts a program sets it first; the stack report
// names it.
#pragma once

// Notes `name`, which must outlive the run; until then the report names "program".
void set_web_program_name(const char* name);
