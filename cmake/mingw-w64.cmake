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
if(NOT MINGW_ROOT)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libkernel32.a
                  OUTPUT_VARIABLE kernel32 OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
  if(failed OR NOT IS_ABSOLUTE "${kernel32}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not run or finds no libkernel32.a: install mingw-w64's g++ "
                        "(Debian: g++-mingw-w64-x86-64) or set MINGW_ROOT")
  endif()
  file(REAL_PATH ${kernel32} kernel32)
  get_filename_component(mingw_libraries ${kernel32} DIRECTORY)
  get_filename_component(mingw_root ${mingw_libraries} DIRECTORY)
  set(MINGW_ROOT ${mingw_root} CACHE PATH "mingw-w64's folder of the target's headers and libraries")
endif()
# The checks of the compiler at configure time read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES MINGW_ROOT)
set(CMAKE_FIND_ROOT_PATH ${MINGW_ROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
