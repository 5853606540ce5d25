// expected_screens.hpp: listmerge's screen with its built-in sample, written out by hand once for the
// in-process and the end-to-end test.
#pragma once

#include <string>
#include <vector>

// The sample, the halves of every merge pass, and the sorted row the cursor waits after.
inline const std::vector<std::string> listmerge_screen = {
    "   С   О   Р   Т   И   Р   У   Е   М   С   П   И   С   О",
    "",
    "   С   Р   И   У   М   П   С",
    "   О   Т   Р   Е   С   И   О",
    "",
    "   О   С   И   Р   М   С   О   С",
    "   Р   Т   Е   У   И   П",
    "",
    "   О   Р   С   Т   И   М   П   С",
    "   Е   И   Р   У   О   С",
    "",
    "   Е   И   О   Р   Р   С   Т   У",
    "   И   М   О   П   С   С",
    "",
    "   Е   И   И   М   О   О   П   Р   Р   С   С   С   Т   У",
};
