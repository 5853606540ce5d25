/*
 * Starts the console, runs the sort and search, then ends with status 0.
 */
#include "console/console.hpp"
#include "sort_search.hpp"

int main() {
    start_console();
    sortsearch::run_sortsearch();
    end_program(0);
}
