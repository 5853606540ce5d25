# GoogleTest for the tests (BUILD_TESTING): the installed one, or with GTEST_FROM_SOURCE its sources
# built by this build's compiler and standard library. A prebuilt GoogleTest is tied to the standard
# library it was built with (a system's usually to libstdc++), so a build on another one (libc++)
# compiles it from source with the project's own compiler and flags, before the project's warnings are
# set: its warnings are not ours to mend.
#   GTEST_SOURCE_DIR  GoogleTest's sources (the folder with googletest/ and its CMakeLists.txt): found
#                     in src/googletest or src/gtest under the system's prefixes unless given
option(GTEST_FROM_SOURCE "Build GoogleTest from its sources with this compiler and standard library" OFF)
if(GTEST_FROM_SOURCE)
  set(gtest_source_folders "")
  foreach(prefix IN LISTS CMAKE_SYSTEM_PREFIX_PATH)
    list(APPEND gtest_source_folders ${prefix}/src/googletest ${prefix}/src/gtest)
  endforeach()
  find_path(GTEST_SOURCE_DIR NAMES googletest/src/gtest-all.cc PATHS ${gtest_source_folders} NO_DEFAULT_PATH
            DOC "GoogleTest's sources, for GTEST_FROM_SOURCE")
  if(NOT GTEST_SOURCE_DIR OR NOT EXISTS ${GTEST_SOURCE_DIR}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources are not found (GTEST_SOURCE_DIR: ${GTEST_SOURCE_DIR}): install "
                        "them (Debian: googletest) or set GTEST_SOURCE_DIR to where they are")
  endif()
  set(BUILD_GMOCK OFF CACHE BOOL "Build GoogleMock along with GoogleTest")
  set(INSTALL_GTEST OFF CACHE BOOL "Install GoogleTest along with the project")
  add_subdirectory(${GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)
