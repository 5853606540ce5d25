#include "console/console.hpp"
#include "selection_sort.hpp"

int main() {
    start_console();
    run_selectsort(framed_sample);
    end_program(0);
}
