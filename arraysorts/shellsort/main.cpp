/*
 * Starts the console, runs shellsort once and ends with status 0.
 */
#include "console/console.hpp"
#include "shell_sort.hpp"

int main() {
    start_console();
    shellsort::run_shellsort();
    end_program(0);
}
