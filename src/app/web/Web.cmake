# The browser build's programs (included from src/app/CMakeLists.txt under emscripten).

# The simulator under node: compiled synchronously (node 20's fetch cannot load a local
# .wasm) and with node's real file system, so --prefs writes the same file as natively.
target_link_options(hexwest-sim PRIVATE -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                    -sENVIRONMENT=node -sEXIT_RUNTIME=1)

find_program(HEXWEST_NODE node REQUIRED)
set(sim_tests ${PROJECT_SOURCE_DIR}/tests/app)
# The wasm simulator against the native release build beside this one: summaries, hashes,
# event streams and save files must be the same bytes.
get_filename_component(builds ${PROJECT_BINARY_DIR} DIRECTORY)
set(HEXWEST_NATIVE_SIM ${builds}/release/src/app/hexwest-sim CACHE FILEPATH
    "The native release build's simulator, which the wasm one must agree with")
add_test(NAME SimWasmAndNativeAgree
         COMMAND ${CMAKE_COMMAND} "-DSIM=${HEXWEST_NODE};$<TARGET_FILE:hexwest-sim>" -DOTHER=${HEXWEST_NATIVE_SIM}
                 -DCONTENT=${PROJECT_SOURCE_DIR}/content -DWORK=${CMAKE_CURRENT_BINARY_DIR}/builds-agree
                 -P ${sim_tests}/SimBuildsAgree.cmake)
set_tests_properties(SimWasmAndNativeAgree PROPERTIES TIMEOUT 900 SKIP_REGULAR_EXPRESSION "no simulator at")
