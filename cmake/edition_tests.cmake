# What the tests of an edition cross-compiled for another machine share (the Windows edition under wine,
# cmake/windows.cmake; the ARM editions under qemu-user, cmake/qemu.cmake). The tests are the project's
# own end-to-end tests, built for the machine they run on in a build of their own and pointed at the
# edition's programs by their environment (testsupport/tmux_session.hpp): TEST_PROGRAM_DIR,
# TEST_PROGRAM_SUFFIX and TEST_PROGRAM_RUNNER. That build holds the native programs too, whose output
# the edition's must equal byte for byte.

set(edition_harness ${CMAKE_BINARY_DIR}/harness)

# add_edition_probe(TARGET): the fault suite's console probe built for the edition, for what no program
# shows by itself (the stack running out, the glyph of every byte, the code of every key): probe/fault_probe
# beside the programs, not installed or packed.
function(add_edition_probe target)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/faults/tools/console_probe.cpp)
  target_link_libraries(${target} PRIVATE console)
  target_link_options(${target} PRIVATE -static)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME fault_probe RUNTIME_OUTPUT_DIRECTORY
                                             ${CMAKE_BINARY_DIR}/probe)
endfunction()

# add_edition_harness(TARGET TEST...): in harness/, a build of this same source tree for the machine the
# tests run on (no toolchain file is passed on) with the test programs named, the seven programs and
# the probe.
function(add_edition_harness target)
  include(ExternalProject)
  ExternalProject_Add(${target}
    SOURCE_DIR ${CMAKE_SOURCE_DIR}
    BINARY_DIR ${edition_harness}
    CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DPACKAGE_TESTS=OFF
               -DWARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS}
    BUILD_COMMAND ${CMAKE_COMMAND} --build ${edition_harness} --target ${ARGN} ${suite_programs} fault_probe
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON
    USES_TERMINAL_CONFIGURE ON
    USES_TERMINAL_BUILD ON)
endfunction()

# add_edition_e2e_tests(PREFIX TESTS_VARIABLE): the end-to-end tests of e2e/ and hashprobe/tests/ against
# the edition, PREFIX.e2e.NAME: one a program of the line programs' table, and hashprobe's whole. Their
# names are appended to TESTS_VARIABLE.
function(add_edition_e2e_tests prefix tests_variable)
  set(tests ${${tests_variable}})
  foreach(program IN LISTS suite_programs)
    if(suite_program_${program}_input STREQUAL "line")
      add_test(NAME ${prefix}.e2e.${program}
               COMMAND ${edition_harness}/bin/programs_e2e_test --gtest_filter=*/LineProgramInTerminal.*/${program})
      # A filter that matches nothing passes in GoogleTest: the one test must have run and passed.
      set_tests_properties(${prefix}.e2e.${program} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
      list(APPEND tests ${prefix}.e2e.${program})
    endif()
  endforeach()
  add_test(NAME ${prefix}.e2e.hashprobe COMMAND ${edition_harness}/bin/hashprobe_e2e_test)
  list(APPEND tests ${prefix}.e2e.hashprobe)
  set(${tests_variable} ${tests} PARENT_SCOPE)
endfunction()
