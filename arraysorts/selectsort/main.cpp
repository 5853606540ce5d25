#include "console/console.hpp"
#include "selection_sort.hpp"

int main() {
    start_console();
    selectsort::run_selectsort(arraysorts::framed_sample);
    end_program(0);
}
