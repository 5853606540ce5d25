# Cross-compiling the 32-bit ARM edition (armhf: ARMv7 with hardware floating point, Raspberry Pi OS
# 32-bit, Debian's armhf) with Debian's g++-arm-linux-gnueabihf; its programs run here under qemu-arm
# (cmake/linux-cross.cmake).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(cross_triplet arm-linux-gnueabihf)
set(cross_emulator qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/linux-cross.cmake)
