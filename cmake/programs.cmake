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
  # Start-up is most of what a run costs. The C++ runtime goes into the executable (only the parts
  # used, no loading and binding of a shared library); the C library stays shared, so that a
  # preloaded library can still stand in for its calls. A fixed load address spares the relocations
  # (and the memory they touch) that a position-independent executable needs.
  target_link_options(${name} PRIVATE -static-libstdc++ -static-libgcc -no-pie
                      -Wl,--gc-sections -Wl,--as-needed)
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
