// fault_processes.hpp: the fault suite's process runner: the launcher (testsupport/process.hpp, which
// this brings in), the programs it starts and where they and the preloadable shims are built (and,
// from failure_report.hpp, the reading of a failure report), and scratch folders for a case's files.
#pragma once

#include <string>
#include <vector>

#include "failure_report.hpp"
#include "testsupport/process.hpp"
#include "testsupport/programs.hpp"

std::string built_program(const std::string& name);  // path of a built program or test tool
// The same program with the C library shared, so that a shim preloaded with LD_PRELOAD takes effect
// (the built programs are static).
std::string preloadable_program(const std::string& name);
std::string shim_path(const std::string& name);  // "malloc_fault"

// A new empty directory for one case's files; removed by remove_directory.
std::string make_directory();
void remove_directory(const std::string& path);
bool file_exists(const std::string& path);
// A case's file whole, "" when it is not there; a process's /proc files are read_proc_file's
// (testsupport/process_stat.hpp).
std::string read_whole_file(const std::string& path);
