# The suite's programs, one row each: the name, the key that takes it through to its normal end,
# whether it waits for a line ("line") or reads single keys ("keys"), and the folder of its sources.
# This is the one list of them: the build adds each folder (CMakeLists.txt), the packaging, the manual pages (whose shared sections take the key and the kind of input from
# here) and the fault suite take them from the variables below, the tests from the header written
# below (see testsupport/programs.hpp) and the table of the programs' bodies written below
# (testsupport/program_bodies.hpp), and bench/run and scripts/readme-screens read the names from
# the rows themselves (scripts/program-names), so keep each row on one line of its own.
set(suite_program_table
  "hashprobe   3      keys  hashprobe"
  "listmerge   Enter  line  listmerge"
  "sortsearch  Enter  line  sortsearch"
  "selectsort  Enter  line  arraysorts/selectsort"
  "shakersort  Enter  line  arraysorts/shakersort"
  "shellsort   Enter  line  arraysorts/shellsort"
  "heapsort    Enter  line  arraysorts/heapsort"
)

# suite_programs: the names; suite_program_<name>_key, suite_program_<name>_input and
# suite_program_<name>_folder: its other three columns.
set(suite_programs "")
set(suite_program_rows "")
foreach(row IN LISTS suite_program_table)
  string(REGEX MATCHALL "[^ ]+" fields "${row}")
  list(LENGTH fields field_count)
  if(NOT field_count EQUAL 4)
    message(FATAL_ERROR
            "cmake/programs.cmake: the row \"${row}\" needs a name, a key, line or keys, and the program's folder")
  endif()
  list(GET fields 0 name)
  list(GET fields 1 key)
  list(GET fields 2 input)
  list(GET fields 3 folder)
  if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${folder}/CMakeLists.txt)
    message(FATAL_ERROR "cmake/programs.cmake: ${name}'s folder ${folder} has no CMakeLists.txt")
  endif()
  if(NOT input MATCHES "^(line|keys)$")
    message(FATAL_ERROR "cmake/programs.cmake: ${name} reads a \"line\" or \"keys\", not \"${input}\"")
  endif()
  list(APPEND suite_programs ${name})
  set(suite_program_${name}_key ${key})
  set(suite_program_${name}_input ${input})
  set(suite_program_${name}_folder ${folder})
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
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/suite_programs.inc
     CONTENT "// Written by cmake/programs.cmake from its table of programs: change them there.\n@suite_program_rows@"
     @ONLY)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/generated/program_bodies.cpp
     CONTENT "// Written by cmake/programs.cmake from its table of programs: change them there.
#include \"testsupport/program_bodies.hpp\"

@suite_body_declarations@
const ProgramBody program_bodies[] = {
@suite_body_rows@};
"
     @ONLY)

# add_program(NAME SOURCES...): one demonstration program.
# Its body lives in a library NAME_body (every source but main.cpp) so that tests can run it in-process;
# the executable is main.cpp linked against that library and the console.
function(add_program name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_body STATIC ${ARG_SOURCES})
  target_link_libraries(${name}_body PUBLIC console ${ARG_LIBS})
  target_include_directories(${name}_body PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  if(EMSCRIPTEN)
    return()  # the web build links every body into one module of its own (web/), with no main()
  endif()
  add_executable(${name} ${ARG_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_body)
  # Start-up is most of what a run costs, and with a shared C library most of start-up is the dynamic
  # loader finding and binding it: the programs are linked statically, unused sections dropped.
  # (STATIC_PROGRAMS is an option of the top-level CMakeLists.txt, off where it cannot work.)
  if(STATIC_PROGRAMS)
    target_link_options(${name} PRIVATE -static -Wl,--gc-sections)
  endif()
  if(BUILD_TESTING)
    # The same program with the C library shared, for the fault tests whose preloaded libraries
    # stand in for its calls (a failing write, read or malloc); built in preloadable/ under its name.
    add_executable(${name}_preloadable ${ARG_MAIN})
    target_link_libraries(${name}_preloadable PRIVATE ${name}_body)
    set_target_properties(${name}_preloadable PROPERTIES
      OUTPUT_NAME ${name} RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/preloadable)
  endif()
endfunction()

# add_unit_test(NAME SOURCES... LIBS ...): a GoogleTest executable registered with CTest under label "unit".
function(add_unit_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  set(labels unit)
  if(ARG_LABELS)
    set(labels ${ARG_LABELS})
  endif()
  gtest_discover_tests(${name} PROPERTIES LABELS "${labels}" DISCOVERY_TIMEOUT 30)
endfunction()
