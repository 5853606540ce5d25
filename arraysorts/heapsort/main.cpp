#include "console/console.hpp"
#include "heap_sort.hpp"

int main() {
    start_console();
    heap_sort(heap_sample);
    end_program(0);
}
