/*
 * Starts the console, runs the sort, then ends with status 0.
 */
#include "console/console.hpp"
#include "merge_sort.hpp"

int main() {
    start_console();
    listmerge::run_listmerge();
    end_program(0);
}
