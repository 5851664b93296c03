# Plays the game in its real window under a virtual X server and looks at four moments of
# it: the promo panel, the main panel over the campaign map, a level in play and the result
# after a win. Every frame must show something, and the factions' colours from content must
# show where the game paints them.
#   cmake -DGAME=<hexwest> -DCONTENT=<content dir> -DWORK=<dir> -P DesktopScreenshots.cmake
cmake_minimum_required(VERSION 3.25)
find_program(XVFB_RUN xvfb-run)
if(NOT XVFB_RUN)
  message("SKIP: xvfb-run is not installed")
  return()
endif()
file(MAKE_DIRECTORY ${WORK})

file(READ ${CONTENT}/factions.json factions)
function(faction_colour index out)
  foreach(channel r g b)
    string(JSON value GET "${factions}" grouping ${index} color ${channel})
    list(APPEND rgb ${value})
  endforeach()
  set(${out} ${rgb} PARENT_SCOPE)
endfunction()
faction_colour(0 union)
# Washington, the first state of the campaign, is held by the first enemy faction.
faction_colour(1 holder)

set(failed "")
# One moment of play: the frame at `at` seconds, then `hexwest --check` with the rest of the
# arguments (regions are fractions of the frame from its top-left corner). The greedy bot
# plays, through the pointer only; with seed 1 it wins the first level at about 53 s.
function(shot name at)
  set(png ${WORK}/${name}.png)
  execute_process(
    # The X and GL driver libraries keep allocations for the life of the process, which a
    # sanitized build would report as our leaks.
    COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
            ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${GAME} --content ${CONTENT} --seed 1 --bot greedy
            --screenshot ${png} --at ${at}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 300)
  if(NOT status EQUAL 0)
    message(SEND_ERROR "${name}: hexwest failed (${status}): ${out}${err}")
    set(failed ${failed} ${name} PARENT_SCOPE)
    return()
  endif()
  execute_process(COMMAND ${GAME} --check ${png} ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE out)
  message("${name} (${at} s):\n${out}")
  if(NOT status EQUAL 0)
    set(failed ${failed} ${name} PARENT_SCOPE)
  endif()
endfunction()

shot(promo 1.0)
shot(main_panel 3.0)
# The player's cells fill the near half of the view, the holder's the far half.
shot(level 40 --region 0 0.45 1 0.95 --expect ${union} 3 --region 0 0.1 1 0.5 --expect ${holder} 3)
# After the win the whole map takes the player's colour.
shot(result_win 55.2 --region 0.1 0.2 0.9 0.8 --expect ${union} 3)

if(failed)
  message(FATAL_ERROR "screenshots that fail their checks: ${failed} (pictures in ${WORK})")
endif()
