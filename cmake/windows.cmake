# The Windows edition, cross-compiled (the windows preset, cmake/mingw-w64.cmake): the .exe in a
# ZIP with a short text on how to run them, and the end-to-end tests run against them under wine.
#
# The tests are the project's own end-to-end tests, built for this machine in a build of their own
# (harness/, through ExternalProject) and pointed at the .exe by their environment: TEST_PROGRAM_DIR,
# TEST_PROGRAM_SUFFIX=.exe and TEST_PROGRAM_RUNNER=wine (testsupport/tmux_session.hpp). The same build
# holds the native programs, whose output the Windows edition's must equal byte for byte. wine runs in a
# prefix of the tests' own, made once by the first test. CTest label "windows".

# ---- ZIP ---------------------------------------------------------------------------------------------

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME algorithm-screens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_FILE_NAME algorithm-screens-${PROJECT_VERSION}-windows-x86_64)

# Beside the programs: how to run them (README.txt, which names the ZIP's folder), the same in Russian
# (README.ru.txt) and the licence (LICENSE.txt), all with Windows's line ends, which every editor of
# Windows shows as lines. The Russian text starts with UTF-8's byte order mark, by which Notepad and
# PowerShell's Get-Content know it for UTF-8 rather than the system's code page. Its name is ASCII, which
# every unpacker keeps as it is: a Cyrillic name comes out right only where the packer marks it as UTF-8
# and the unpacker heeds the mark, and is otherwise read in the system's OEM code page.
install(TARGETS ${suite_programs} RUNTIME DESTINATION .)
configure_file(${CMAKE_SOURCE_DIR}/packaging/windows/README.txt ${CMAKE_BINARY_DIR}/zip/README.txt @ONLY
               NEWLINE_STYLE CRLF)
set(russian_readme ${CMAKE_SOURCE_DIR}/packaging/windows/README.ru.txt)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${russian_readme})
file(READ ${russian_readme} russian_readme_text)
string(ASCII 239 187 191 byte_order_mark)
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/zip/README.ru.txt CONTENT "${byte_order_mark}${russian_readme_text}"
     @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_BINARY_DIR}/zip/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${CMAKE_BINARY_DIR}/zip/README.txt ${CMAKE_BINARY_DIR}/zip/README.ru.txt
              ${CMAKE_BINARY_DIR}/zip/LICENSE.txt DESTINATION .)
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
# The ZIP as CPack makes it: the programs, README.txt, README.ru.txt and LICENSE.txt, the texts with CRLF
# line ends, the readmes' commands in both the forms of Command Prompt and PowerShell, the Russian one's
# the English one's, after its byte order mark.
add_test(NAME windows.zip
         COMMAND bash ${CMAKE_SOURCE_DIR}/packaging/tests/windows_zip_test.sh ${CMAKE_BINARY_DIR}
                 ${CMAKE_BINARY_DIR}/zip-test ${CMAKE_SOURCE_DIR}/LICENSE ${suite_programs})
set_tests_properties(windows.system_dlls_only windows.zip PROPERTIES LABELS windows)
set_tests_properties(windows.zip PROPERTIES TIMEOUT 120)
skip_on_missing_tool(windows.zip)

include(${CMAKE_SOURCE_DIR}/cmake/edition_tests.cmake)
add_edition_probe(windows_console_probe)
add_edition_harness(wine_test_harness programs_e2e_test hashprobe_e2e_test windows_edition_e2e_test)
# Ctrl+Break as the key record wine's console makes of it, written into the console before a program reads.
add_executable(write_break_key ${CMAKE_SOURCE_DIR}/e2e/tools/write_break_key.cpp)
target_link_options(write_break_key PRIVATE -static)
set_target_properties(write_break_key PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/probe)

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
    TEST_REFERENCE_DIR=${edition_harness}/bin
    TEST_PROBE_DIR=${CMAKE_BINARY_DIR}/probe)

# The prefix is made once, before the first program runs; every test needs it.
add_test(NAME windows.wine_prefix COMMAND ${WINEBOOT_PROGRAM} --init)
set_tests_properties(windows.wine_prefix PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 300)

set(wine_tests "")
add_edition_e2e_tests(windows wine_tests)
add_test(NAME windows.edition COMMAND ${edition_harness}/bin/windows_edition_e2e_test)
list(APPEND wine_tests windows.edition)
set_tests_properties(${wine_tests} PROPERTIES FIXTURES_REQUIRED wine_prefix TIMEOUT 600)
set_tests_properties(windows.wine_prefix ${wine_tests} PROPERTIES LABELS windows ENVIRONMENT "${wine_environment}")

