// missing_tool.hpp: what a GoogleTest test does when this machine lacks something it needs (a program
// such as valgrind, a kernel feature, a conversion table of the C library): it says what is missing and
// returns, and once every test has run the program ends with status 77, unless a test failed.
//
//   const std::string valgrind = on_path("valgrind");
//   if (valgrind.empty()) return missing_tool("valgrind is not on PATH");
//
// Status 77 is CTest's skip on a developer's machine and a failure under CI=true: the build decides
// which, in one place for every kind of test (cmake/missing_tools.cmake). GTEST_SKIP is not the way:
// CTest takes GoogleTest's skip for a skip whatever the status, so under CI=true it would pass.
#pragma once

#include <string>
#include <string_view>

// Prints "MISSING: `what`" and notes it for the program's end. The caller returns right after.
void missing_tool(std::string_view what);

// The path of the executable `name` in the first folder of PATH that holds one, or "" when none does.
std::string on_path(std::string_view name);
