# With no display to open a window on, the game says so and exits with 1 instead of running
# where nobody can see it.
#   cmake -DGAME=<hexwest> -DWORK=<dir> -P DesktopNoDisplay.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY
          "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0" ${GAME} --prefs ${WORK}/prefs.json
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
if(NOT status EQUAL 1)
  message(FATAL_ERROR "hexwest without a display: exit ${status}, expected 1\n${out}${err}")
endif()
if(NOT err MATCHES "hexwest: no display")
  message(FATAL_ERROR "hexwest without a display did not say why:\n${err}")
endif()
message("no display: exit 1, \"${err}\"")
