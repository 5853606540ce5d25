# Cross-compiling the 32-bit ARM edition (armhf: Debian's, ARMv7 with hardware floating point, for
# Raspberry Pi OS 32-bit on a Raspberry Pi 2 or later; the Pi 1 and Zero are ARMv6, which Debian's armhf
# C library is not built for) with Debian's g++-arm-linux-gnueabihf; its programs run here under
# qemu-arm (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(cross_triplet arm-linux-gnueabihf)
set(cross_debian_architecture armhf)
set(cross_emulator qemu-arm)
set(cross_emulator_cpu cortex-a7)  # the Raspberry Pi 2's processor, the oldest the armhf edition runs on
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
