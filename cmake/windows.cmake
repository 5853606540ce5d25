# The Windows edition, cross-compiled (the windows preset, cmake/mingw-w64.cmake): the seven .exe in a
# ZIP with a short text on how to run them, and the end-to-end tests run against them under wine.
#
# The tests are the project's own end-to-end tests, built for this machine in a build of their own
# (harness/, through ExternalProject) and pointed at the .exe by their environment: TEST_PROGRAM_DIR,
# TEST_PROGRAM_SUFFIX=.exe and TEST_PROGRAM_RUNNER=wine (testsupport/tmux_session.hpp). The same build
# holds the native programs, whose output the Windows edition's must equal byte for byte. wine runs in a
# prefix of the tests' own, made once by the first test. CTest label "windows".

# ---- ZIP ---------------------------------------------------------------------------------------------

install(TARGETS ${suite_programs} RUNTIME DESTINATION .)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/windows/README.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME algorithm-screens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME algorithm-screens-${PROJECT_VERSION}-windows-x86_64)
set(CPACK_STRIP_FILES ON)
include(CPack)

# ---- Tests under wine ------------------------------------------------------------------------------------

option(WINE_TESTS "Run the end-to-end tests against the .exe under wine (needs wine, tmux and GoogleTest)" OFF)
if(NOT WINE_TESTS)
  return()
endif()
enable_testing()

set(windows_programs "")
foreach(program IN LISTS suite_programs)
  list(APPEND windows_programs $<TARGET_FILE:${program}>)
endforeach()
add_test(NAME windows.system_dlls_only
         COMMAND ${CMAKE_COMMAND} -DOBJDUMP=${CMAKE_OBJDUMP} "-DPROGRAMS=${windows_programs}"
                 -P ${CMAKE_SOURCE_DIR}/cmake/check_imports.cmake)
set_tests_properties(windows.system_dlls_only PROPERTIES LABELS windows)

# The fault suite's console probe, for what no program shows by itself: the stack running out, the
# glyph of every byte, the code of every key. Built beside the programs, not packed.
add_executable(windows_console_probe ${CMAKE_SOURCE_DIR}/faults/tools/console_probe.cpp)
target_link_libraries(windows_console_probe PRIVATE console)
target_link_options(windows_console_probe PRIVATE -static)
set_target_properties(windows_console_probe PROPERTIES OUTPUT_NAME fault_probe RUNTIME_OUTPUT_DIRECTORY
                                                       ${CMAKE_BINARY_DIR}/probe)

set(harness ${CMAKE_BINARY_DIR}/harness)
set(harness_tests programs_e2e_test hashprobe_e2e_test windows_edition_e2e_test)
include(ExternalProject)
# A build of this same source tree for the machine the tests run on: no toolchain file is passed on.
ExternalProject_Add(wine_test_harness
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${harness}
  CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DPACKAGE_TESTS=OFF
             -DWARNINGS_AS_ERRORS=${WARNINGS_AS_ERRORS}
  BUILD_COMMAND ${CMAKE_COMMAND} --build ${harness} --target ${harness_tests} ${suite_programs} fault_probe
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  USES_TERMINAL_CONFIGURE ON
  USES_TERMINAL_BUILD ON)

find_program(WINE_PROGRAM wine)
find_program(WINEBOOT_PROGRAM wineboot)
if(NOT WINE_PROGRAM OR NOT WINEBOOT_PROGRAM)
  # Said by the first test rather than here, so that the programs and the ZIP build without wine.
  set(WINE_PROGRAM wine)
  set(WINEBOOT_PROGRAM wineboot)
endif()

set(wine_prefix ${CMAKE_BINARY_DIR}/wine-prefix)
set(wine_environment
    WINEPREFIX=${wine_prefix}
    WINEDEBUG=-all
    TEST_PROGRAM_DIR=${CMAKE_BINARY_DIR}/bin
    TEST_PROGRAM_SUFFIX=.exe
    TEST_PROGRAM_RUNNER=${WINE_PROGRAM}
    TEST_REFERENCE_DIR=${harness}/bin
    TEST_PROBE_DIR=${CMAKE_BINARY_DIR}/probe)

# The prefix is made once, before the first program runs; every test needs it.
add_test(NAME windows.wine_prefix COMMAND ${WINEBOOT_PROGRAM} --init)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

# One test a program of the line programs' table, and the others whole.
foreach(program IN LISTS suite_programs)
  if(suite_program_${program}_input STREQUAL "line")
    add_test(NAME windows.e2e.${program}
             COMMAND ${harness}/bin/programs_e2e_test --gtest_filter=*/LineProgramInTerminal.*/${program})
    # A filter that matches nothing passes in GoogleTest: the one test must have run and passed.
    set_tests_properties(windows.e2e.${program} PROPERTIES PASS_REGULAR_EXPRESSION "\\[  PASSED  \\] 1 test\\.")
    list(APPEND wine_tests windows.e2e.${program})
  endif()
endforeach()
add_test(NAME windows.e2e.hashprobe COMMAND ${harness}/bin/hashprobe_e2e_test)
add_test(NAME windows.edition COMMAND ${harness}/bin/windows_edition_e2e_test)
list(APPEND wine_tests windows.e2e.hashprobe windows.edition)
set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600)
set_tests_properties(windows.wine_prefix ${wine_tests} PROPERTIES LABELS windows ENVIRONMENT "${wine_environment}")

