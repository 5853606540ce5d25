/*
 * Runs sort_search on its built-in sample and key for the program table.
 */
#include "program_bodies.hpp"
#include "sort_search.hpp"

void run_sortsearch() { sortsearch::sort_search(sortsearch::builtin_sample, sortsearch::builtin_key); }
