# What the toolchain files of the Linux editions for other processors share (cmake/aarch64-linux-gnu.cmake,
# cmake/arm-linux-gnueabihf.cmake): each sets cross_triplet, the GNU name of its target,
# cross_debian_architecture, Debian's name of it (the .deb's architecture, cmake/packaging.cmake),
# cross_emulator, qemu-user's program for it, and cross_emulator_cpu, the processor the tests have it
# emulate (QEMU_CPU), then includes this.
#
# The compiler is the triplet's g++ (Debian's package g++-TRIPLET, with the target's C library in it),
# found on PATH; the programs it builds run on this machine under qemu-user (Debian's qemu-user, or
# qemu-user-static), which CMake then uses to run the target's programs (CMAKE_CROSSCOMPILING_EMULATOR).
set(CMAKE_SYSTEM_NAME Linux)

find_program(cross_compiler NAMES ${cross_triplet}-g++)
if(NOT cross_compiler)
  message(FATAL_ERROR "No ${cross_triplet}-g++ on PATH: install the cross compiler (Debian: g++-${cross_triplet})")
endif()
set(CMAKE_CXX_COMPILER ${cross_compiler})

find_program(cross_emulator_program NAMES ${cross_emulator} ${cross_emulator}-static)
if(cross_emulator_program)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_emulator_program})
else()
  # Said by the first test that runs a program rather than here, so that the programs and the package
  # build without qemu-user.
  set(CMAKE_CROSSCOMPILING_EMULATOR ${cross_emulator})
endif()

# Nothing of this machine is taken for the target: libraries, headers and packages only from the
# folder of the target's C library, as the compiler finds it (Debian's: /usr/TRIPLET), unless given as
# CROSS_ROOT; programs (gzip, dpkg) from this machine.
include(${CMAKE_CURRENT_LIST_DIR}/target-root.cmake)
use_target_root(CROSS_ROOT libc.a "install the cross compiler with its C library (Debian: g++-${cross_triplet})")
