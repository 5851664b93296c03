# The layer check must still see a crossing: each case is a one-file tree handed to it.
#   cmake -DCHECK=<scripts/check-layers.sh> -DWORK=<scratch dir> -P CheckLayersSeesCrossings.cmake
set(cases
    "engine/World.cpp|#include \"units/Unit.h\"|fails"
    "render/DrawList.cpp|#include \"core/Tags.h\"|fails"
    "units/Unit.cpp|  #  include \"scene/Game.h\"|fails"
    "scene/Game.cpp|#include \"render/Renderer.h\"|fails"
    "core/Enums.cpp|#include <SDL.h>|fails"
    "units/Unit.cpp|#include \"engine/World.h\"|passes"
    "app/web/WebApp.cpp|#include <emscripten.h>|passes")
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" c "${c}")
  list(GET c 0 file)
  list(GET c 1 line)
  list(GET c 2 want)
  file(REMOVE_RECURSE "${WORK}")
  file(WRITE "${WORK}/${file}" "${line}\n")
  execute_process(COMMAND ${CHECK} ${WORK} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(want STREQUAL "fails" AND status EQUAL 0)
    message(FATAL_ERROR "${file} with '${line}' passed the layer check")
  elseif(want STREQUAL "passes" AND NOT status EQUAL 0)
    message(FATAL_ERROR "${file} with '${line}' failed the layer check")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
