#include "console/console.hpp"
#include "sort_search.hpp"

int main() {
    start_console();
    sort_search(builtin_sample, builtin_key);
    end_program(0);
}
