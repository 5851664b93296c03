# The analytics beside the save are never a reason not to play: linked to /dev/null (the
# usual way to opt out), a FIFO or a folder, the game opens its window and draws, and leaves
# the thing as it is (the transport's own test shows what it says and what it keeps).
#   cmake -DGAME=<hexwest> -DCONTENT=<content dir> -DWORK=<dir> -P DesktopOptionalFiles.cmake
cmake_minimum_required(VERSION 3.25)
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIP: xvfb-run is not installed")
  return()
endif()
foreach(kind null fifo folder)
  set(dir ${WORK}/${kind})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  set(analytics ${dir}/analytics.jsonl)
  if(kind STREQUAL "null")
    file(CREATE_LINK /dev/null ${analytics} SYMBOLIC)
  elseif(kind STREQUAL "fifo")
    execute_process(COMMAND mkfifo ${analytics})
  else()
    file(MAKE_DIRECTORY ${analytics})
  endif()
  # --startup-time: quits after the first frame, through the same teardown a player's quit takes.
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
            ${XVFB_RUN} -a -s "-screen 0 1280x2048x24" ${GAME} --content ${CONTENT} --prefs ${dir}/prefs.json
            --startup-time
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 120)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "analytics as ${kind}: hexwest failed (${status}): ${out}${err}")
  endif()
  if(NOT out MATCHES "first frame drawn")
    message(FATAL_ERROR "analytics as ${kind}: no frame drawn: ${out}${err}")
  endif()
  if(kind STREQUAL "folder" AND NOT IS_DIRECTORY ${analytics})
    message(FATAL_ERROR "analytics as a folder: the folder is gone")
  endif()
  message(STATUS "analytics as ${kind}: the game started")
endforeach()
