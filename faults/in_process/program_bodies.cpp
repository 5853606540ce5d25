#include "program_bodies.hpp"

#include "heap_sort.hpp"
#include "menu.hpp"
#include "merge_sort.hpp"
#include "selection_sort.hpp"
#include "shaker_sort.hpp"
#include "shell_sort.hpp"

const ProgramBody program_bodies[7] = {
    {"hashprobe", [] { run_menu(sample_lines); }},
    {"listmerge", [] { list_merge(builtin_sample); }},
    {"sortsearch", run_sortsearch},
    {"selectsort", [] { run_selectsort(framed_sample); }},
    {"shakersort", [] { run_shakersort(framed_sample); }},
    {"shellsort", [] { run_shellsort(framed_sample); }},
    {"heapsort", [] { heap_sort(heap_sample); }},
};
