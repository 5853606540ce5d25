/*
 * Joins program names to the build's directories and hands scratch directories and file reads to
 * the shared test support. Program paths are not checked for existence here.
 */
#include "fault_processes.hpp"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

#include "testsupport/process_stat.hpp"
#include "testsupport/scratch.hpp"

std::string built_program(const std::string& name) { return std::string(FAULT_PROGRAM_DIR) + "/" + name; }

std::string preloadable_program(const std::string& name) { return std::string(FAULT_PRELOADABLE_DIR) + "/" + name; }

std::string shim_path(const std::string& name) {
    // An unknown name throws, because the dynamic loader only warns about a preload it cannot find
    // and would run the program without the fault.
    if (name == "malloc_fault") return MALLOC_FAULT_SHIM;
    throw std::runtime_error("no shim " + name);
}

std::string make_directory() { return make_scratch_directory("screens-fault"); }

void remove_directory(const std::string& path) { remove_scratch_directory(path); }

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string read_whole_file(const std::string& path) { return read_file_by_calls(path); }
