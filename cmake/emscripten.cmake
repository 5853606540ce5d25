# The web build's toolchain file (the web preset): emscripten's own, found from the emcc on PATH, so
# that no preset names where an installation keeps it. Both places can be given instead:
#   EMSCRIPTEN_ROOT          emscripten's folder, which holds emcc and cmake/Modules/Platform/Emscripten.cmake
#   EMSCRIPTEN_NODE_MODULES  the node modules its JavaScript optimiser loads (acorn), where node does not
#                            find them by itself: an installation that takes them from the system's node
#                            packages rather than its own node_modules; empty where node finds them.
# Every compile and link of the build runs with NODE_PATH set to EMSCRIPTEN_NODE_MODULES.
if(NOT EMSCRIPTEN_ROOT)
  find_program(emcc_program emcc)
  if(NOT emcc_program)
    message(FATAL_ERROR "emscripten's emcc is not on PATH: install emscripten or set EMSCRIPTEN_ROOT")
  endif()
  # emcc may be a link into emscripten's folder (or a wrapper there that it links to).
  file(REAL_PATH ${emcc_program} emcc_file)
  get_filename_component(emscripten_folder ${emcc_file} DIRECTORY)
  set(EMSCRIPTEN_ROOT ${emscripten_folder} CACHE PATH "emscripten's folder, with cmake/Modules/Platform/Emscripten.cmake")
endif()
set(emscripten_toolchain ${EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)
if(NOT EXISTS ${emscripten_toolchain})
  message(FATAL_ERROR "EMSCRIPTEN_ROOT (${EMSCRIPTEN_ROOT}) has no cmake/Modules/Platform/Emscripten.cmake")
endif()

if(NOT DEFINED CACHE{EMSCRIPTEN_NODE_MODULES})
  set(node_modules "")
  find_program(emscripten_node NAMES node nodejs)
  if(emscripten_node)
    # Found as emscripten's own tools would find it: from their folder, without NODE_PATH.
    execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=NODE_PATH ${emscripten_node} -e
                            "require.resolve('acorn', {paths: [process.argv[1]]})" ${EMSCRIPTEN_ROOT}/tools
                    RESULT_VARIABLE acorn_missing OUTPUT_QUIET ERROR_QUIET)
    if(acorn_missing)
      # The folders where a system keeps node packages, under the prefix of node and of emcc (the
      # folder above their bin/): those of its own package manager, then npm's global ones.
      set(node_module_folders "")
      foreach(program IN ITEMS ${emscripten_node} ${emcc_program})
        get_filename_component(program_folder ${program} DIRECTORY)
        get_filename_component(prefix ${program_folder} DIRECTORY)
        list(APPEND node_module_folders ${prefix}/share/nodejs ${prefix}/lib/nodejs ${prefix}/lib/node_modules)
      endforeach()
      find_path(system_node_modules NAMES acorn/package.json PATHS ${node_module_folders} NO_DEFAULT_PATH)
      if(system_node_modules)
        set(node_modules ${system_node_modules})
      endif()
    endif()
  endif()
  set(EMSCRIPTEN_NODE_MODULES "${node_modules}" CACHE PATH
      "The node modules emscripten's JavaScript optimiser loads, where node does not find them itself")
endif()

# The checks of the compiler at configure time read this file again, in projects of their own.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES EMSCRIPTEN_ROOT EMSCRIPTEN_NODE_MODULES)
include(${emscripten_toolchain})

if(EMSCRIPTEN_NODE_MODULES)
  set(ENV{NODE_PATH} ${EMSCRIPTEN_NODE_MODULES})  # for the checks of the compiler at configure time
  set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${EMSCRIPTEN_NODE_MODULES})
  set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${EMSCRIPTEN_NODE_MODULES})
endif()
