# `cmake --install` into a scratch prefix: the programs land in bin/, the content in
# share/hexwest/content, the desktop entry and its icon under share/; the installed
# simulator plays a level from its own content, started elsewhere and without --content.
#   cmake -DBUILD=<build dir> -DWORK=<scratch dir> -DDESKTOP=ON|OFF -P InstalledLayout.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/elsewhere")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "install failed: ${err}")
endif()
set(expected bin/hexwest-sim share/hexwest/content/tuning.json share/hexwest/content/states/WA.json)
if(DESKTOP)
  list(APPEND expected bin/hexwest share/applications/hexwest.desktop share/icons/hicolor/scalable/apps/hexwest.svg)
endif()
foreach(f ${expected})
  if(NOT EXISTS "${WORK}/prefix/${f}")
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
set(ENV{HEXWEST_CONTENT} "")
execute_process(COMMAND "${WORK}/prefix/bin/hexwest-sim" --seed 1 --levels 1
                WORKING_DIRECTORY "${WORK}/elsewhere"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0 OR NOT out MATCHES "\"level\": 1")
  message(FATAL_ERROR "the installed simulator did not play (status ${status}): ${err}")
endif()
file(REMOVE_RECURSE "${WORK}")
