# Settings of the browser build (the "web" preset), included by the top CMakeLists.txt.
#
# Facts about Debian's emscripten 3.1.6 that shape them:
# - Exceptions are off by default, and the content and record loaders rely on them:
#   -fwasm-exceptions (smaller and faster than -fexceptions).
# - Its libc++ keeps coroutines under <experimental/coroutine> and warns that this is
#   deprecated (engine/CoroutineCompat.h picks the header).
# - The host's /usr/include must never be on the include path (its C headers are not
#   emscripten's): the few header-only libraries used are copied into the build tree.
# - No threads: std::thread fails at run time, so nothing threaded is linked.
add_compile_options(-fwasm-exceptions -Wno-deprecated-experimental-coroutine)
add_link_options(-fwasm-exceptions)

set(HEXWEST_HOST_HEADERS ${CMAKE_BINARY_DIR}/host-include)
function(hexwest_copy_host_headers folder probe)
  find_path(dir_${folder} NAMES ${folder}/${probe} PATHS /usr/include /usr/local/include NO_CMAKE_FIND_ROOT_PATH
            NO_DEFAULT_PATH)
  if(NOT dir_${folder})
    message(FATAL_ERROR "web build: ${folder}/${probe} not found (scripts/install-deps.sh installs it)")
  endif()
  file(COPY ${dir_${folder}}/${folder} DESTINATION ${HEXWEST_HOST_HEADERS})
endfunction()
hexwest_copy_host_headers(nlohmann json.hpp)
hexwest_copy_host_headers(stb stb_truetype.h)

add_library(hexwest_host_headers INTERFACE)
target_include_directories(hexwest_host_headers SYSTEM INTERFACE ${HEXWEST_HOST_HEADERS})
add_library(nlohmann_json::nlohmann_json ALIAS hexwest_host_headers)
add_library(Threads::Threads INTERFACE IMPORTED)

# -O2: -Oz was found three times slower for a sixth less code.
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
# Except for what runs once, at start-up or on a save: reading the designers' data and the
# records (nlohmann's templates, the biggest share of the code) and putting the scene
# together. No frame waits on them, and every byte of code is download time on a phone.
set(HEXWEST_WEB_COLD_SOURCES
    core/ContentFile.cpp core/GameStorage.cpp core/RecordFit.cpp core/StringTable.cpp
    effects/ParticleTemplates.cpp effects/SoundsStorage.cpp level/EnviromentStorage.cpp level/StateMap.cpp
    progression/CampaignMapBuilder.cpp progression/OutfitCatalogue.cpp progression/PlayerStorage.cpp
    progression/StateStorage.cpp progression/WardrobeStorage.cpp units/GroupingStorage.cpp units/UnitsStorage.cpp
    engine/json/JsonRecord.cpp engine/storage/PrefsText.cpp scene/Game.cpp scene/GameContent.cpp
    scene/SceneAssembly.cpp)
list(TRANSFORM HEXWEST_WEB_COLD_SOURCES PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/src/)
set_source_files_properties(${HEXWEST_WEB_COLD_SOURCES} PROPERTIES COMPILE_OPTIONS -Os)

# The web build's own tests run under node and in headless Chromium (tests/web).
enable_testing()
