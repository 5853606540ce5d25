# Cross-compiling the 64-bit ARM edition (arm64: Raspberry Pi OS 64-bit, Debian's arm64) with Debian's
# g++-aarch64-linux-gnu; its programs run here under qemu-aarch64 (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(cross_triplet aarch64-linux-gnu)
set(cross_debian_architecture arm64)
set(cross_emulator qemu-aarch64)
set(cross_emulator_cpu cortex-a53)  # the Raspberry Pi 3's and Zero 2's processor, the oldest of the 64-bit ones
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
