# cmake -DSOURCE=targets -DBUILD=dir -DROOT=source-tree -DGENERATOR=Ninja -P build_targets.cmake
# Configures and builds the fuzz targets with clang++; says "clang++ not found" (a skip) without it.
find_program(CLANGXX NAMES clang++ clang++-14)
if(NOT CLANGXX)
  message("clang++ not found: the fuzz targets are not built")
  return()
endif()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CLANGXX}
          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSOURCE_ROOT=${ROOT}
  RESULT_VARIABLE configured)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fuzz targets did not configure")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD} -j 4 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the fuzz targets did not build (is libclang-rt-14-dev installed?)")
endif()
