// A program's source that reaches past the console's public header: it must not build.
#include "console/output.hpp"

int main() { return 0; }
