# What the toolchain files of the cross-compiled editions share (cmake/mingw-w64.cmake,
# cmake/linux-cross.cmake): the folder of the target's headers and libraries, as the cross compiler
# itself finds them, made the one root under which find_library, find_path and find_package look.
#
# use_target_root(VARIABLE LIBRARY INSTALL_HINT): VARIABLE, a cache variable that a user may set instead,
# is the folder above the one that holds LIBRARY, a library of the target's C run-time as
# CMAKE_CXX_COMPILER finds it (-print-file-name); it becomes CMAKE_FIND_ROOT_PATH, searched alone for
# the target's libraries, headers and packages, while programs (gzip, dpkg, the tests' tools) are this
# machine's. The configure stops, saying INSTALL_HINT, where the compiler does not run or finds no
# LIBRARY. Not -print-sysroot: Debian's cross compilers keep the target's files beside this machine's,
# under /usr/TRIPLET, and name "/" as their sysroot, the root of this machine.
function(use_target_root variable library install_hint)
  if(NOT ${variable})
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library}
                    OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE failed)
    # A compiler that finds no such file prints the bare name back.
    if(failed OR NOT IS_ABSOLUTE "${found}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not run or finds no ${library}: ${install_hint} "
                          "or set ${variable}")
    endif()
    file(REAL_PATH ${found} found)
    get_filename_component(libraries ${found} DIRECTORY)
    get_filename_component(root ${libraries} DIRECTORY)
    set(${variable} ${root} CACHE PATH "The folder of the target's headers and libraries (cmake/target-root.cmake)")
  endif()
  # The checks of the compiler at configure time read the toolchain file again, in projects of their own.
  set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES ${CMAKE_TRY_COMPILE_PLATFORM_VARIABLES} ${variable} PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH ${${variable}} PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY PARENT_SCOPE)
  set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY PARENT_SCOPE)
endfunction()
