# The ARM editions for the Raspberry Pi, cross-compiled (the arm64 and armhf presets, with the toolchain
# files cmake/aarch64-linux-gnu.cmake and cmake/arm-linux-gnueabihf.cmake): installed and packed as a
# Debian package of that architecture by cmake/packaging.cmake, as the native build is, and tested on
# this machine under qemu-user, which runs a Linux program of another processor here (qemu-aarch64,
# qemu-arm: CMAKE_CROSSCOMPILING_EMULATOR, set by the toolchain file), emulating the oldest processor of
# the Raspberry Pis the edition is for (QEMU_CPU: cross_emulator_cpu of the toolchain file).
#
# The tests are the end-to-end tests of e2e/ and hashprobe/tests/ with their expected screens, and the
# edition's own checks (e2e/qemu_edition_e2e_test.cpp: output and failure reports byte for byte those
# of the native programs, a full device, a closed output, Ctrl+C, a small stack), built for this machine
# (cmake/edition_tests.cmake) and pointed at the ARM programs by TEST_PROGRAM_DIR and
# TEST_PROGRAM_RUNNER. CTest label "qemu".

option(QEMU_TESTS "Run the end-to-end tests against the cross-compiled programs under qemu-user (needs qemu-user, tmux and GoogleTest)" OFF)
if(NOT QEMU_TESTS)
  return()
endif()
if(NOT CMAKE_CROSSCOMPILING_EMULATOR OR NOT cross_emulator_cpu)
  message(FATAL_ERROR "QEMU_TESTS needs the programs' emulator: build with a toolchain file that names it "
                      "(cmake/aarch64-linux-gnu.cmake, cmake/arm-linux-gnueabihf.cmake)")
endif()
enable_testing()
include(${CMAKE_SOURCE_DIR}/cmake/edition_tests.cmake)

add_edition_probe(qemu_console_probe)
add_edition_harness(qemu_test_harness programs_e2e_test hashprobe_e2e_test qemu_edition_e2e_test)

# The programs under the emulator (emulated_program_environment, the top-level CMakeLists.txt), the
# native ones to compare them with, the probe.
set(qemu_environment
    ${emulated_program_environment}
    TEST_PROGRAM_DIR=${CMAKE_BINARY_DIR}/bin
    TEST_REFERENCE_DIR=${edition_harness}/bin
    TEST_PROBE_DIR=${CMAKE_BINARY_DIR}/probe
    TEST_ADDR2LINE=${CMAKE_ADDR2LINE})

set(qemu_tests "")
add_edition_e2e_tests(qemu qemu_tests)
add_test(NAME qemu.edition COMMAND ${edition_harness}/bin/qemu_edition_e2e_test)
list(APPEND qemu_tests qemu.edition)
set_tests_properties(${qemu_tests} PROPERTIES LABELS qemu TIMEOUT 600 ENVIRONMENT "${qemu_environment}")
