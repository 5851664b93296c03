# The browser build: Debian's emscripten, found through its own em-config so no path of
# this machine is written down. Used by the "web" preset.
find_program(HEXWEST_EM_CONFIG em-config REQUIRED)
execute_process(COMMAND ${HEXWEST_EM_CONFIG} EMSCRIPTEN_ROOT OUTPUT_VARIABLE HEXWEST_EMSCRIPTEN_ROOT
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
include(${HEXWEST_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Emscripten's optimiser loads acorn from Debian's node modules, which node only finds
# through NODE_PATH; every compile and link runs with it set.
set(HEXWEST_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Debian's node-acorn lives")
set(CMAKE_CXX_COMPILER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HEXWEST_NODE_PATH})
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=${HEXWEST_NODE_PATH})
