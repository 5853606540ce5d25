#include "console/console.hpp"
#include "shell_sort.hpp"

int main() {
    start_console();
    run_shellsort(framed_sample);
    end_program(0);
}
