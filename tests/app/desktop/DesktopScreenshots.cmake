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

# A colour seen through the result panel's shade (0.04, 0.06, 0.1 at 60 %). CMake only
# counts in integers, so the blend is worked out in thousandths.
function(under_shade out)
  set(shade 40 60 100)
  set(blended "")
  foreach(i 0 1 2)
    list(GET ARGN ${i} c)
    if(NOT c MATCHES "^([0-9]+)(\\.([0-9]*))?$")
      message(FATAL_ERROR "colour component ${c} is not a plain decimal")
    endif()
    set(whole ${CMAKE_MATCH_1})
    string(SUBSTRING "${CMAKE_MATCH_3}000" 0 3 decimals)
    list(GET shade ${i} s)
    math(EXPR mixed "(${whole} * 1000 + 1${decimals} - 1000) * 4 / 10 + ${s} * 6 / 10")
    math(EXPR hi "${mixed} / 1000")
    math(EXPR lo "${mixed} % 1000 + 1000")
    string(SUBSTRING "${lo}" 1 3 lo)
    list(APPEND blended "${hi}.${lo}")
  endforeach()
  set(${out} ${blended} PARENT_SCOPE)
endfunction()
under_shade(union_shaded ${union})

set(failed "")
# One moment of play: the frame at `at` seconds, then `hexwest --check` with the rest of the
# arguments (regions are fractions of the frame from its top-left corner). The greedy bot
# plays the menus and the level through the pointer only; with seed 7 it has a look at the
# store and the settings, presses play at 8.4 s and wins the first level at 100.6 s (the
# simulator shows the same: hexwest-sim --seed 7 --fps 60 --size 540x960 --sdk-channel 0).
function(shot name at)
  set(png ${WORK}/${name}.png)
  execute_process(
    # The X and GL driver libraries keep allocations for the life of the process, which a
    # sanitized build would report as our leaks.
    COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
            ${XVFB_RUN} -a -s "-screen 0 1280x1024x24" ${GAME} --content ${CONTENT} --seed 7 --bot greedy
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

# The splash's flag has nearly taken the player's colour as the bar fills up.
shot(promo 2.45 --region 0.2 0.3 0.8 0.7 --expect ${union} 8)
# The campaign's shares over the map: the state's holder has the first row.
shot(main_panel 3.0 --region 0 0.08 1 0.25 --expect ${holder} 3)
# The player's cells fill the near half of the view, the holder's the far half.
shot(level 25 --region 0 0.45 1 0.95 --expect ${union} 3 --region 0 0.1 1 0.5 --expect ${holder} 3)
# After the win the whole map takes the player's colour, seen through the verdict's shade.
shot(result_win 102.6 --region 0 0.75 1 1 --expect ${union_shaded} 8)

if(failed)
  message(FATAL_ERROR "screenshots that fail their checks: ${failed} (pictures in ${WORK})")
endif()
