// A program's source that includes every public header of the console: it builds.
#include "console/console.hpp"
#include "console/cp866.hpp"
#include "console/keys.hpp"
#include "console/line_editor.hpp"
#include "console/screen.hpp"
#include "console/short_text.hpp"

int main() { return 0; }
