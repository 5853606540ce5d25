/*
 * Runs the menu between starting the console and ending with status 0.
 */
#include "console/console.hpp"
#include "menu.hpp"

int main() {
    start_console();
    hashprobe::run_hashprobe();
    end_program(0);
}
