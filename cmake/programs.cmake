# The suite's programs, one row each: the name, the key that takes it through to its normal end,
# whether it waits for a line ("line") or reads single keys ("keys"), the folder of its sources, and
# what it shows, in a few words (at most 66 characters: scripts/run lists a row in 80 columns).
# This is the one table of them. A program is its row and its folder, whose CMakeLists.txt says
# add_program(NAME SOURCES ... TESTS ...) (below): the build adds each row's folder (CMakeLists.txt);
# the packaging, the manual pages (whose shared sections take the key and the kind of input from here),
# the fault suite and the Windows edition's tests take the programs from the variables below; the tests
# from the header written below (see testsupport/programs.hpp); the tests and the web page's module
# start each program's body by name from the table of bodies written below (suite/program_bodies.hpp,
# the library program_bodies of the top-level CMakeLists.txt); the page lists them with what each shows
# from the file written below (suite_program_shows_file); and the scripts (scripts/run, bench/run,
# scripts/readme-screens, which writes the README's table of programs) read the rows themselves through
# scripts/program-names, so keep each row on one line of its own.
set(suite_program_table
  "hashprobe   3      keys  hashprobe              a 24-slot hash table filled by quadratic probing, with a menu"
  "listmerge   Enter  line  listmerge              merge sort of a linked list over two lists of runs, pass by pass"
  "sortsearch  Enter  line  sortsearch             quicksort of short texts, then binary search for one key"
  "selectsort  Enter  line  arraysorts/selectsort  straight selection sort of eight letters, every step traced"
  "shakersort  Enter  line  arraysorts/shakersort  shaker sort, every exchange of the upward passes traced"
  "shellsort   Enter  line  arraysorts/shellsort   Shell sort with increments 3, 2, 1, a row after every insertion"
  "heapsort    Enter  line  arraysorts/heapsort    heap sort of ten letters, a row after every repair of the heap"
)

# suite_programs: the names; suite_program_<name>_key, suite_program_<name>_input,
# suite_program_<name>_folder and suite_program_<name>_shows: its other columns; suite_program_bodies:
# the libraries of their bodies (NAME_body, made by add_program), and suite_program_bodies_source the
# source of the table of bodies by name, which links them all.
set(suite_programs "")
set(suite_program_bodies "")
set(suite_program_rows "")
set(suite_program_shows_lines "")
foreach(row IN LISTS suite_program_table)
  if(NOT row MATCHES "^([^ ]+) +([^ ]+) +([^ ]+) +([^ ]+) +([^ ].*)$")
    message(FATAL_ERROR "cmake/programs.cmake: the row \"${row}\" needs a name, a key, line or keys, "
                        "the program's folder and what it shows")
  endif()
  set(name ${CMAKE_MATCH_1})
  set(key ${CMAKE_MATCH_2})
  set(input ${CMAKE_MATCH_3})
  set(folder ${CMAKE_MATCH_4})
  set(shows "${CMAKE_MATCH_5}")
  string(LENGTH "${shows}" shows_length)
  if(shows_length GREATER 66)
    message(FATAL_ERROR "cmake/programs.cmake: what ${name} shows takes ${shows_length} characters, "
                        "more than the 66 of a line of scripts/run")
  endif()
  string(APPEND suite_program_shows_lines "${name}\t${shows}\n")
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    message(FATAL_ERROR "cmake/programs.cmake: ${name}'s folder ${folder} has no CMakeLists.txt")
  endif()
  if(NOT input MATCHES "^(line|keys)$")
    message(FATAL_ERROR "cmake/programs.cmake: ${name} reads a \"line\" or \"keys\", not \"${input}\"")
  endif()
  list(APPEND suite_programs ${name})
  list(APPEND suite_program_bodies ${name}_body)
  set(suite_program_${name}_key ${key})
  set(suite_program_${name}_input ${input})
  set(suite_program_${name}_folder ${folder})
  set(suite_program_${name}_shows "${shows}")
  # The bytes a terminal sends for the key: Enter is a carriage return, any other key is itself.
  if(key STREQUAL "Enter")
    set(bytes "\\r")
  else()
    set(bytes "${key}")
  endif()
  if(input STREQUAL "line")
    set(reads_line true)
  else()
    set(reads_line false)
  endif()
  string(APPEND suite_program_rows "    {\"${name}\", \"${bytes}\", ${reads_line}},\n")
  # Every program's body has one entry on its built-in sample, NAME::run_NAME(), which its main() calls.
  string(APPEND suite_body_declarations "namespace ${name} {\nvoid run_${name}();\n}\n")
  string(APPEND suite_body_rows "    {\"${name}\", ${name}::run_${name}},\n")
endforeach()
# Written only when the rows change, so that a new configure rebuilds nothing.
# suite_program_shows_file: "NAME<tab>WHAT IT SHOWS", a line a program, for the page's list of them.
set(suite_program_shows_file ${CMAKE_BINARY_DIR}/generated/program_shows.txt)
file(CONFIGURE OUTPUT ${suite_program_shows_file} CONTENT "${suite_program_shows_lines}" @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/suite_programs.inc
     CONTENT "// Written by cmake/programs.cmake from its table of programs: change them there.\n@suite_program_rows@"
     @ONLY)
set(suite_program_bodies_source ${CMAKE_BINARY_DIR}/generated/program_bodies.cpp)
file(CONFIGURE OUTPUT ${suite_program_bodies_source}
     CONTENT "// Written by cmake/programs.cmake from its table of programs: change them there.
#include \"suite/program_bodies.hpp\"

@suite_body_declarations@
namespace {
const ProgramBody rows[] = {
@suite_body_rows@};
}

constinit const std::span<const ProgramBody> program_bodies{rows};
"
     @ONLY)

# add_program(NAME SOURCES... [LIBS...] [TESTS...] [E2E_TESTS...]): the program of the table's row NAME,
# from the folder of that row.
# Its body lives in a library NAME_body (SOURCES) so that tests can run it in-process; the executable is
# the folder's main.cpp linked against that library and the console. TESTS are the sources of its unit
# test NAME_test, run on the in-memory console; E2E_TESTS those of NAME_e2e_test, which runs the built
# program in tmux (label e2e). Both are registered only in a build with tests (BUILD_TESTING).
function(add_program name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;TESTS;E2E_TESTS" ${ARGN})
  if(NOT name IN_LIST suite_programs)
    message(FATAL_ERROR "add_program(${name}): ${name} has no row in the table of cmake/programs.cmake")
  endif()
  add_library(${name}_body STATIC ${ARG_SOURCES})
  target_link_libraries(${name}_body PUBLIC console ${ARG_LIBS})
  target_include_directories(${name}_body PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(EMSCRIPTEN)
    return()  # the web build links every body into one module of its own (web/), with no main()
  endif()
  add_executable(${name} main.cpp)
  target_link_libraries(${name} PRIVATE ${name}_body)
  # Start-up is most of what a run costs, and with a shared C library most of start-up is the dynamic
  # loader finding and binding it: the programs are linked statically, unused sections dropped.
  # (STATIC_PROGRAMS is an option of the top-level CMakeLists.txt, off where it cannot work.)
  if(STATIC_PROGRAMS)
    target_link_options(${name} PRIVATE -static -Wl,--gc-sections)
  endif()
  if(NOT BUILD_TESTING)
    return()
  endif()
  # The same program with the C library shared, for the fault tests whose preloaded libraries
  # stand in for its calls (a failing write, read or malloc); built in preloadable/ under its name.
  add_executable(${name}_preloadable main.cpp)
  target_link_libraries(${name}_preloadable PRIVATE ${name}_body)
  set_target_properties(${name}_preloadable PROPERTIES
    OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/preloadable)
  if(ARG_TESTS)
    add_unit_test(${name}_test SOURCES ${ARG_TESTS} LIBS ${name}_body console_testing)
  endif()
  if(ARG_E2E_TESTS)
    add_unit_test(${name}_e2e_test SOURCES ${ARG_E2E_TESTS} LIBS tmux_session test_programs LABELS e2e)
    add_dependencies(${name}_e2e_test ${name})
  endif()
endfunction()

# add_unit_test(NAME SOURCES... LIBS ... [LABELS ...]): a GoogleTest executable registered with CTest under
# label "unit" (or LABELS), status 77 taken as cmake/missing_tools.cmake says; nothing in a build without
# tests.
function(add_unit_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  # A test that lacks a tool ends the program with status 77 (testsupport/missing_tool.hpp).
  gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" ${missing_tool_test_properties} DISCOVERY_TIMEOUT 30)
endfunction()
