#include "console/console.hpp"
#include "heap_sort.hpp"

int main() {
    start_console();
    heapsort::heap_sort(heapsort::heap_sample);
    end_program(0);
}
