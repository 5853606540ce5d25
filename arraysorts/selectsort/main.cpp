/*
 * Starts the console, runs selectsort once and ends with status 0.
 */
#include "console/console.hpp"
#include "selection_sort.hpp"

int main() {
    start_console();
    selectsort::run_selectsort();
    end_program(0);
}
