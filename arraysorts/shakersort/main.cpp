/*
 * Starts the console, runs shakersort once and ends with status 0.
 */
#include "console/console.hpp"
#include "shaker_sort.hpp"

int main() {
    start_console();
    shakersort::run_shakersort();
    end_program(0);
}
