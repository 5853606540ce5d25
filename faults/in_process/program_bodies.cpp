/*
 * Pairs each program's name with a function that runs it on its sample, so that a test can loop
 * over one table without knowing the programs' own sample types or entry points.
 */
#include "program_bodies.hpp"

#include "heap_sort.hpp"
#include "menu.hpp"
#include "merge_sort.hpp"
#include "selection_sort.hpp"
#include "shaker_sort.hpp"
#include "shell_sort.hpp"

const ProgramBody program_bodies[7] = {
    {"hashprobe", [] { hashprobe::run_menu(hashprobe::sample_lines); }},
    {"listmerge", [] { listmerge::list_merge(listmerge::builtin_sample); }},
    {"sortsearch", run_sortsearch},
    {"selectsort", [] { selectsort::run_selectsort(arraysorts::framed_sample); }},
    {"shakersort", [] { shakersort::run_shakersort(arraysorts::framed_sample); }},
    {"shellsort", [] { shellsort::run_shellsort(arraysorts::framed_sample); }},
    {"heapsort", [] { heapsort::heap_sort(heapsort::heap_sample); }},
};
