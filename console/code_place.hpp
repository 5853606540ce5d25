// code_place.hpp: where a statement stands in the program's source, for the failure report.
#pragma once

struct CodePlace {
    const char* file;  // relative to the source tree
    int line;
};

// As a default argument, code_place() names the place of the call.
constexpr CodePlace code_place(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
    return {file, line};
}
