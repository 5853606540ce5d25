#include "console/console.hpp"
#include "shaker_sort.hpp"

int main() {
    start_console();
    shakersort::run_shakersort(arraysorts::framed_sample);
    end_program(0);
}
