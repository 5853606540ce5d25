# Installing the suite and packing it for Debian and for RPM systems.
#
# `cmake --install <build> --prefix <dir>` puts the programs in <dir>/bin and their manual pages,
# gzipped as Debian wants them, in <dir>/share/man/man6 and, in Russian, <dir>/share/man/ru/man6;
# `cpack` in the build folder (or the `package` workflow preset) makes a .deb of the same files under
# /usr, and `cpack -G RPM` an RPM package of them (scripts/release makes both, and a tarball of the
# same install). The tests labelled "package" check
# the install, the .deb, the manual pages and the README's screens.
include(GNUInstallDirs)

# The programs are the rows of the table in cmake/programs.cmake (suite_programs).
install(TARGETS ${suite_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The manual pages, English and Russian (cmake/manual_pages.cmake).
include(${CMAKE_SOURCE_DIR}/cmake/manual_pages.cmake)

# The licence, as Debian's machine-readable copyright file (written from LICENSE at configure time):
# share/doc/algorithm-screens/copyright, where Debian looks for every package's terms.
file(READ ${CMAKE_SOURCE_DIR}/LICENSE license_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/LICENSE)
string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" copyright_line "${license_text}")
set(copyright_holder "${CMAKE_MATCH_1}")
string(REGEX REPLACE "^MIT License\n\n" "" license_terms "${license_text}")
string(STRIP "${license_terms}" license_terms)
# In a copyright file's License field every line is indented by a blank, and an empty line is " .".
string(REGEX REPLACE "\n\n" "\n.\n" license_terms "${license_terms}")
string(REGEX REPLACE "\n" "\n " license_terms "${license_terms}")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/copyright
     CONTENT "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: algorithm-screens

Files: *
Copyright: ${copyright_holder}
License: MIT
 ${license_terms}
" @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/algorithm-screens)

# ---- Debian package ----------------------------------------------------------------------------------

set(PACKAGE_MAINTAINER "Algorithm screens developers" CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME algorithm-screens)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "terminal programs that trace classic algorithms step by step")
set(CPACK_PACKAGE_DESCRIPTION
    "Seven small programs, each running one classic algorithm on a built-in\n"
    "sample and showing its intermediate states row by row on an 80 by 25\n"
    "terminal: a hash table with quadratic probing (hashprobe), a two-list\n"
    "merge sort of a linked list (listmerge), quicksort followed by binary\n"
    "search (sortsearch), and selection, shaker, Shell and heap sorts of a\n"
    "character array (selectsort, shakersort, shellsort, heapsort). Every\n"
    "program has a manual page in section 6.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION education)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# A cross build (the arm64 and armhf presets) is packed for the machine its programs are built for, not
# for this one, which is what CPack would ask dpkg for: the Debian architecture its toolchain file names.
if(CMAKE_CROSSCOMPILING AND NOT CPACK_DEBIAN_PACKAGE_ARCHITECTURE)
  if(NOT cross_debian_architecture)
    message(FATAL_ERROR "The toolchain file names no Debian architecture (cross_debian_architecture): "
                        "set CPACK_DEBIAN_PACKAGE_ARCHITECTURE")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${cross_debian_architecture})
endif()
# The programs are linked statically, so the package depends on no other.

# ---- RPM package (`cpack -G RPM`, rpmbuild from Debian's rpm) -------------------------------------------

# The processor in RPM's name for it: x86_64 or aarch64 (armhf's is armv7hl).
set(rpm_architecture ${CMAKE_SYSTEM_PROCESSOR})
if(CMAKE_CROSSCOMPILING AND cross_debian_architecture STREQUAL "armhf")
  set(rpm_architecture armv7hl)
endif()
set(CPACK_RPM_PACKAGE_ARCHITECTURE ${rpm_architecture})
set(CPACK_RPM_FILE_NAME RPM-DEFAULT)
set(CPACK_RPM_PACKAGE_RELEASE 1)
set(CPACK_RPM_PACKAGE_LICENSE MIT)
set(CPACK_RPM_PACKAGE_GROUP "Amusements/Teaching")
set(CPACK_RPM_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_VENDOR "${PACKAGE_MAINTAINER}")
# The licence as rpm marks one, which `rpm -q --licensefiles` lists and which installs even where a
# system leaves out documentation.
set(CPACK_RPM_USER_FILELIST "%license ${CPACK_PACKAGING_INSTALL_PREFIX}/${CMAKE_INSTALL_DATAROOTDIR}/doc/algorithm-screens/copyright")
# Statically linked programs need no library; rpm's generator of dependencies would only read this
# machine's idea of them.
set(CPACK_RPM_PACKAGE_AUTOREQPROV OFF)
# The package owns its own files and its doc folder, not the folders every system has.
set(CPACK_RPM_EXCLUDE_FROM_AUTO_FILELIST_ADDITION
    /usr/share/man /usr/share/man/man6 /usr/share/man/ru /usr/share/man/ru/man6)
set(CPACK_RPM_COMPRESSION_TYPE gzip)
# The programs are stripped by CPack already, by the target's own strip; rpm's own steps after the
# install would strip them with this machine's. Reproducible: the build time is SOURCE_DATE_EPOCH (the
# commit's time, scripts/release), file times are clamped to it, the build host is no machine's name and
# no links to build ids are added.
set(CPACK_RPM_SPEC_INSTALL_POST /bin/true)
set(CPACK_RPM_SPEC_MORE_DEFINE
    "%define _buildhost reproducible
%define use_source_date_epoch_as_buildtime 1
%define clamp_mtime_to_source_date_epoch 1
%define _build_id_links none
%define _binary_filedigest_algorithm 8")

set(CPACK_SOURCE_GENERATOR TGZ)
set(CPACK_SOURCE_IGNORE_FILES "/\\\\.git/" "/build/")

include(CPack)

# ---- Tests ------------------------------------------------------------------------------------------

if(PACKAGE_TESTS)  # set in the top-level CMakeLists.txt; these tests need no GoogleTest
  set(package_tests ${CMAKE_SOURCE_DIR}/packaging/tests)
  set(package_scratch ${CMAKE_BINARY_DIR}/package-tests)
  add_test(NAME package.manual_pages
           COMMAND bash ${package_tests}/manual_pages_test.sh ${CMAKE_BINARY_DIR}/man ${CMAKE_BINARY_DIR}/bin ${suite_programs})
  add_test(NAME package.install
           COMMAND bash ${package_tests}/install_test.sh ${CMAKE_BINARY_DIR} ${package_scratch}/install
                   ${suite_programs})
  add_test(NAME package.debian
           COMMAND bash ${package_tests}/debian_package_test.sh ${CMAKE_BINARY_DIR} ${package_scratch}/debian
                   ${suite_programs})
  add_test(NAME package.readme_screens
           COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/readme-screens --check ${CMAKE_BINARY_DIR}/bin)
  set_tests_properties(package.manual_pages package.install package.debian package.readme_screens
                       PROPERTIES LABELS package TIMEOUT 120)
  skip_on_missing_tool(package.manual_pages package.install package.debian package.readme_screens)
  # The release made twice from clones of the source's commit and compared (scripts/release --quick:
  # this machine's editions alone, which the ci preset asks for), and the hosted CI's commands against
  # the README's.
  option(RELEASE_TESTS "Register the test that makes the release twice and compares it (needs git and rpm)" OFF)
  if(RELEASE_TESTS)
    add_test(NAME release.reproducible
             COMMAND bash ${package_tests}/release_test.sh --quick ${CMAKE_SOURCE_DIR} ${package_scratch}/release)
    set_tests_properties(release.reproducible PROPERTIES LABELS release TIMEOUT 1800)
    skip_on_missing_tool(release.reproducible)
  endif()
  add_test(NAME package.hosted_ci COMMAND bash ${package_tests}/hosted_ci_test.sh ${CMAKE_SOURCE_DIR})
  # The texts that count or list the programs, against the table of programs.
  add_test(NAME package.program_table
           COMMAND bash ${package_tests}/program_table_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
  set_tests_properties(package.hosted_ci package.program_table PROPERTIES LABELS package TIMEOUT 60)
  skip_on_missing_tool(package.hosted_ci package.program_table)
  if(emulated_program_environment)
    # The programs of a cross build are run by its emulator (the top-level CMakeLists.txt).
    set_tests_properties(package.manual_pages package.install package.debian package.readme_screens
                         PROPERTIES ENVIRONMENT "${emulated_program_environment}")
  endif()
endif()
