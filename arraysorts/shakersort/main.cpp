#include "console/console.hpp"
#include "shaker_sort.hpp"

int main() {
    start_console();
    run_shakersort(framed_sample);
    end_program(0);
}
