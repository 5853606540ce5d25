#include "program_bodies.hpp"
#include "sort_search.hpp"

void run_sortsearch() { sort_search(builtin_sample, builtin_key); }
