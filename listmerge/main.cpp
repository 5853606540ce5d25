#include "console/console.hpp"
#include "merge_sort.hpp"

int main() {
    start_console();
    list_merge(builtin_sample);
    end_program(0);
}
