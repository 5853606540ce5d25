/*
 * Starts the console, runs heapsort once and ends with status 0.
 */
#include "console/console.hpp"
#include "heap_sort.hpp"

int main() {
    start_console();
    heapsort::run_heapsort();
    end_program(0);
}
