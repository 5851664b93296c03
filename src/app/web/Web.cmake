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

# The game in the browser: the renderer over WebGL2, the desktop's frame target and sound
# synthesizer (plain GL ES 3 and plain C++), the host and players all programs share (for
# ?bot=greedy), and the web platform's own pieces. Nothing of the desktop's
# SDL, files, processes or threads.
find_program(HEXWEST_PYTHON python3 REQUIRED)
file(GLOB_RECURSE render_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/render/*.cpp)
add_library(hexwest_render STATIC ${render_sources})
target_include_directories(hexwest_render PUBLIC ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(hexwest_render PUBLIC hexwest_game hexwest_host_headers)

file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/web/*.cpp)
# Like the game's loaders (cmake/Web.cmake): the store's records read once, written on a save.
set_source_files_properties(${CMAKE_CURRENT_SOURCE_DIR}/web/LocalStorageKeyValueStore.cpp PROPERTIES
                            COMPILE_OPTIONS -Os)
set(page_dir ${PROJECT_BINARY_DIR}/page)
add_executable(hexwest ${web_sources} ${CMAKE_CURRENT_SOURCE_DIR}/desktop/FrameTarget.cpp
                       ${CMAKE_CURRENT_SOURCE_DIR}/desktop/ClipSynth.cpp ${game_view})
target_link_libraries(hexwest PRIVATE hexwest_host hexwest_render)
# Its loader goes into the page's HTML (below); the code and the data beside it.
set(game_dir ${PROJECT_BINARY_DIR}/game)
set_target_properties(hexwest PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${game_dir})

# The fonts cut down to the game's characters, and the game's data, packed as hexwest.data.
set(font_dir ${PROJECT_BINARY_DIR}/web-fonts)
file(GLOB_RECURSE content_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*.json)
add_custom_command(OUTPUT ${font_dir}/DejaVuSans.ttf
                   COMMAND ${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.sh ${font_dir}
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/subset-fonts.sh ${content_files}
                   COMMENT "Subsetting the UI fonts" VERBATIM)
add_custom_target(hexwest_web_fonts DEPENDS ${font_dir}/DejaVuSans.ttf)
add_dependencies(hexwest hexwest_web_fonts)
set_property(TARGET hexwest APPEND PROPERTY LINK_DEPENDS ${font_dir}/DejaVuSans.ttf ${content_files})
target_link_options(hexwest PRIVATE
  -sUSE_WEBGL2=1 -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString
  "SHELL:--preload-file ${font_dir}@/fonts"
  "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
  # The content's notes are for its editors; the game reads only the JSON.
  "SHELL:--exclude-file *.md")

# The page around it: shell with the page's script and the game's loader in it, manifest,
# icons drawn by tools/web/make-icons.py, and the service worker stamped with the build's
# contents.
set(page_sources ${CMAKE_CURRENT_SOURCE_DIR}/web/page)
set(page_static manifest.webmanifest)
set(page_icons icon-192.png icon-512.png icon-maskable-512.png apple-touch-icon.png)
set(icon_outputs)
foreach(icon ${page_icons})
  list(APPEND icon_outputs ${page_dir}/${icon})
endforeach()
add_custom_command(OUTPUT ${icon_outputs}
                   COMMAND ${HEXWEST_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/make-icons.py ${page_dir}
                           ${PROJECT_SOURCE_DIR}/content
                   DEPENDS ${PROJECT_SOURCE_DIR}/tools/web/make-icons.py ${PROJECT_SOURCE_DIR}/content/factions.json
                   COMMENT "Drawing the app icons" VERBATIM)
set(static_outputs)
foreach(file ${page_static})
  add_custom_command(OUTPUT ${page_dir}/${file}
                     COMMAND ${CMAKE_COMMAND} -E copy ${page_sources}/${file} ${page_dir}/${file}
                     DEPENDS ${page_sources}/${file} VERBATIM)
  list(APPEND static_outputs ${page_dir}/${file})
endforeach()
add_custom_command(OUTPUT ${page_dir}/index.html ${page_dir}/hexwest.wasm
                   COMMAND ${HEXWEST_PYTHON} ${PROJECT_SOURCE_DIR}/tools/web/inline-page.py ${page_sources}/index.html
                           ${page_dir}/index.html ${game_dir}/hexwest.data ${page_sources}/hexwest-page.js
                           ${game_dir}/hexwest.js
                   COMMAND ${CMAKE_COMMAND} -E copy ${game_dir}/hexwest.wasm ${page_dir}
                   DEPENDS hexwest ${page_sources}/index.html ${page_sources}/hexwest-page.js
                           ${PROJECT_SOURCE_DIR}/tools/web/inline-page.py
                   COMMENT "Writing the page" VERBATIM)
list(APPEND static_outputs ${page_dir}/index.html)
add_custom_command(OUTPUT ${page_dir}/sw.js
                   COMMAND ${CMAKE_COMMAND} -DPAGE=${page_dir} -DTEMPLATE=${page_sources}/sw.js.in
                           "-DFILES=index.html;${page_static};${page_icons};hexwest.wasm"
                           -P ${CMAKE_CURRENT_SOURCE_DIR}/web/StampServiceWorker.cmake
                   DEPENDS hexwest ${static_outputs} ${icon_outputs} ${page_sources}/sw.js.in
                           ${CMAKE_CURRENT_SOURCE_DIR}/web/StampServiceWorker.cmake
                   COMMENT "Stamping the service worker" VERBATIM)
add_custom_target(hexwest_page ALL DEPENDS ${page_dir}/sw.js)

# The page in headless Chromium (tests/web): needs tests/web/node_modules, which
# scripts/install-web-deps.sh installs from the lock file; compares frames with the native
# release build's desktop game when it is there.
set(HEXWEST_NATIVE_GAME ${builds}/release/src/app/hexwest CACHE FILEPATH
    "The native release build's desktop game, whose screenshots the canvas must match")
add_test(NAME BrowserPlaysTheGame
         COMMAND ${CMAKE_COMMAND} -DNODE=${HEXWEST_NODE} -DTESTS=${PROJECT_SOURCE_DIR}/tests/web -DPAGE=${page_dir}
                 -DDESKTOP=${HEXWEST_NATIVE_GAME} -DSIM=${HEXWEST_NATIVE_SIM} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/browser-test
                 -P ${PROJECT_SOURCE_DIR}/tests/web/BrowserTest.cmake)
set_tests_properties(BrowserPlaysTheGame PROPERTIES TIMEOUT 900 SKIP_REGULAR_EXPRESSION "SKIP: ")
# Its main path in Firefox and WebKit too (under Xvfb, where both have WebGL 2).
foreach(engine Firefox WebKit)
  string(TOLOWER ${engine} name)
  add_test(NAME BrowserPlaysIn${engine}
           COMMAND ${CMAKE_COMMAND} -DNODE=${HEXWEST_NODE} -DTESTS=${PROJECT_SOURCE_DIR}/tests/web -DPAGE=${page_dir} -DENGINE=${name}
                   -DDESKTOP=${HEXWEST_NATIVE_GAME} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}-test -P ${PROJECT_SOURCE_DIR}/tests/web/BrowserTest.cmake)
  set_tests_properties(BrowserPlaysIn${engine} PROPERTIES TIMEOUT 300 SKIP_REGULAR_EXPRESSION "SKIP: ")
endforeach()

# The unit tests that need no threads, no fork and no Linux-only calls, built as wasm and run
# under node: the game's logic must behave the same in the browser's runtime (its libc++,
# its libc, 32-bit pointers). One ctest per program (a node start per test case would cost
# more than the tests). GoogleTest comes from Debian's sources (googletest), built here.
option(HEXWEST_WEB_UNIT_TESTS "Build the unit tests for node in the web build" ON)
find_path(HEXWEST_GTEST_SOURCE NAMES googletest/CMakeLists.txt PATHS /usr/src/googletest NO_CMAKE_FIND_ROOT_PATH
          NO_DEFAULT_PATH)
if(HEXWEST_WEB_UNIT_TESTS AND HEXWEST_GTEST_SOURCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  add_subdirectory(${HEXWEST_GTEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
  # Threads, processes, crash injection, mounts and the desktop's own services; the float text
  # test compares the fallback with a standard library that this toolchain lacks.
  set(node_excluded engine/platform/ engine/storage/StoreCrashTest.cpp engine/storage/FileKeyValueStoreTest.cpp
                    engine/core/CharConvCompatTest.cpp scene/CorruptStoreTest.cpp)
  set(node_folders engine ${HEXWEST_GAME_FOLDERS})
  foreach(folder ${node_folders})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*.cpp)
    foreach(skip ${node_excluded})
      list(FILTER sources EXCLUDE REGEX "/tests/${skip}")
    endforeach()
    if(NOT sources)
      continue()
    endif()
    set(name node_${folder}_tests)
    add_executable(${name} ${sources})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE hexwest_game GTest::gtest GTest::gmock GTest::gtest_main)
    target_link_options(${name} PRIVATE -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                        -sENVIRONMENT=node -sEXIT_RUNTIME=1)
    add_test(NAME ${name} COMMAND ${HEXWEST_NODE} $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES TIMEOUT 600)
  endforeach()
endif()

# The web platform's pure parts (the store's text, the address check) as wasm under node.
if(HEXWEST_WEB_UNIT_TESTS AND HEXWEST_GTEST_SOURCE)
  file(GLOB web_unit_tests CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/app/web/*.cpp)
  add_executable(node_web_tests ${web_unit_tests} ${CMAKE_CURRENT_SOURCE_DIR}/web/LocalStorageKeyValueStore.cpp
                                ${CMAKE_CURRENT_SOURCE_DIR}/web/WebServices.cpp)
  target_include_directories(node_web_tests PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(node_web_tests PRIVATE hexwest_game GTest::gtest GTest::gtest_main)
  target_link_options(node_web_tests PRIVATE -sWASM_ASYNC_COMPILATION=0 -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1
                      -sENVIRONMENT=node -sEXIT_RUNTIME=1)
  add_test(NAME node_web_tests COMMAND ${HEXWEST_NODE} $<TARGET_FILE:node_web_tests>)
endif()
