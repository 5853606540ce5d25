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
if(WINE_TESTS)
  enable_testing()
  include(${CMAKE_CURRENT_LIST_DIR}/wine_tests.cmake)
endif()
