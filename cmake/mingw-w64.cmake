# Cross-compiling the Windows edition with mingw-w64 (Debian's package g++-mingw-w64-x86-64): 64-bit
# console programs that need nothing but the DLLs every Windows has.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(mingw_triplet x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${mingw_triplet}-g++)
set(CMAKE_RC_COMPILER ${mingw_triplet}-windres)
# Where mingw-w64 keeps the target's headers and libraries, as its compiler finds them: the folder above
# the one of kernel32's import library, unless given as MINGW_ROOT.
include(${CMAKE_CURRENT_LIST_DIR}/target-root.cmake)
use_target_root(MINGW_ROOT libkernel32.a "install mingw-w64's g++ (Debian: g++-mingw-w64-x86-64)")
