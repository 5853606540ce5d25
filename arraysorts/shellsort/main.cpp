#include "console/console.hpp"
#include "shell_sort.hpp"

int main() {
    start_console();
    shellsort::run_shellsort(arraysorts::framed_sample);
    end_program(0);
}
