#include "console/console.hpp"
#include "sort_search.hpp"

int main() {
    start_console();
    sortsearch::sort_search(sortsearch::builtin_sample, sortsearch::builtin_key);
    end_program(0);
}
