option(STATIC_PROGRAMS "Link the seven programs statically" ON)

# add_program(NAME SOURCES...): one demonstration program.
# Its body lives in a library NAME_body (every source but main.cpp) so that tests can run it in-process;
# the executable is main.cpp linked against that library and the console.
function(add_program name)
  cmake_parse_arguments(ARG "" "MAIN" "SOURCES;LIBS" ${ARGN})
  add_library(${name}_body STATIC ${ARG_SOURCES})
  target_link_libraries(${name}_body PUBLIC console ${ARG_LIBS})
  target_include_directories(${name}_body PUBLIC ${CMAKE_CURRENT_SOURCE_DIR})
  add_executable(${name} ${ARG_MAIN})
  target_link_libraries(${name} PRIVATE ${name}_body)
  # Start-up is most of what a run costs, and with a shared C library most of start-up is the dynamic
  # loader finding and binding it: the programs are linked statically, unused sections dropped.
  # (The sanitizers' run-time cannot be linked statically: the sanitize preset turns this off.)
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
