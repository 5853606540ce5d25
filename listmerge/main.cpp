#include "console/console.hpp"
#include "merge_sort.hpp"

int main() {
    start_console();
    listmerge::list_merge(listmerge::builtin_sample);
    end_program(0);
}
