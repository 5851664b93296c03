# Plays the game in its real window under a virtual X server and looks at moments of it: the
# promo panel, the main panel over the campaign map, a level in play, the result after a
# win, and the first seconds of a level at several screen sizes. Every frame must show
# something, the factions' colours from content must show where the game paints them, and
# the merge hint must read.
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
# One moment of play: the frame at `at` seconds of a run with the options in RUN (by default
# the greedy bot, seed 8, in the 540 x 960 window), then `hexwest --check` with the rest of
# the arguments (regions are fractions of the frame from its top-left corner). The greedy
# bot plays the menus and the level through the pointer only; with seed 8 it has a look at
# the store and the settings, plays and wins the first level at 105.4 s (the simulator shows
# the same: hexwest-sim --seed 8 --fps 60 --size 540x960 --sdk-channel 0 --events).
set(RUN --seed 8 --bot greedy)
function(shot name at)
  set(png ${WORK}/${name}.png)
  execute_process(
    # The X and GL driver libraries keep allocations for the life of the process, which a
    # sanitized build would report as our leaks.
    COMMAND ${CMAKE_COMMAND} -E env "ASAN_OPTIONS=$ENV{ASAN_OPTIONS}:detect_leaks=0"
            ${XVFB_RUN} -a -s "-screen 0 1280x2048x24" ${GAME} --content ${CONTENT} ${RUN}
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

# Where the level's map is framed, between the HUD and the merge board (ScreenLayout's
# band, measured from the top), and the board's tray below it.
set(map_band 0 0.17 1 0.67)
set(tray_band 0 0.80 1 1)
set(tray 0.27 0.2 0.14)
set(hint 1 0.92 0.2)

# The splash's flag has nearly taken the player's colour as the bar fills up.
shot(promo 0.55 --region 0.2 0.3 0.8 0.7 --expect ${union} 8)
# The campaign's shares over the map: the state's holder has the first row.
shot(main_panel 1.1 --region 0 0.08 1 0.25 --expect ${holder} 3)
# In play: both sides' cells inside the map's band, the board's tray under it.
shot(level 23.1 --region ${map_band} --expect ${union} 3 --expect ${holder} 3 --region ${tray_band} --expect ${tray} 3)
# On a phone the same moment shows its soldiers ringed light outside dark, which is what
# makes them stand out from every faction's cells.
set(RUN --seed 8 --bot greedy --size 360x780)
shot(units_360x780 23.1 --region ${map_band} --expect 0.97 0.97 0.94 4 --expect 0.06 0.06 0.08 4)
set(RUN --seed 8 --bot greedy)
# After the win the whole map takes the player's colour, seen through the verdict's shade.
shot(result_win 105.5 --region ${map_band} --expect ${union_shaded} 8)

# A level's first moments on portrait phones from 9:16 to 9:21 and on a 3:4 tablet: a tap
# on the menu plays, and both bases (the cells they claim as they land) are in sight. Once
# the board holds two figures the merge hint comes up; its letters must read on what they
# stand on.
file(WRITE ${WORK}/play.txt "4.0 down 0.5 0.6\n4.1 up 0.5 0.6\n")
foreach(size 540x960 360x780 1080x1920 1080x2520 768x1024)
  set(RUN --seed 1 --script ${WORK}/play.txt --size ${size})
  shot(start_${size} 9 --region ${map_band} --expect ${union} 3 --expect ${holder} 3
       --region ${tray_band} --expect ${tray} 3)
endforeach()
foreach(size 540x960 360x780)
  set(RUN --seed 1 --script ${WORK}/play.txt --size ${size})
  shot(hint_${size} 15 --region 0 0.5 1 0.76 --contrast ${hint} 4.5)
endforeach()

if(failed)
  message(FATAL_ERROR "screenshots that fail their checks: ${failed} (pictures in ${WORK})")
endif()
