# Guards the designers' tuning with the simulator, on fixed seeds and without any clock: the
# planner (a decent player) wins Washington, the first state, every time and Texas, the
# last, at least once in six tries, and a state at level 60, long after the campaign; a
# player who leaves the board alone never wins, and every one of their levels ends. The
# simulator's standard output carries JSON lines only, for the tools that read it.
#   cmake -DSIM=<hexwest-sim> -P SimBalanceGuard.cmake
function(play level bot seed out_result)
  execute_process(COMMAND ${SIM} --start-level ${level} --bot ${bot} --seed ${seed} --levels 1
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "hexwest-sim --start-level ${level} --bot ${bot} --seed ${seed} failed (${status}): ${err}")
  endif()
  string(REGEX REPLACE "\n$" "" out "${out}")
  string(REPLACE "\n" ";" lines "${out}")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^{.*}$")
      message(FATAL_ERROR "not a JSON line on standard output: ${line}")
    endif()
  endforeach()
  if(out MATCHES "\"result\": \"(Win|Lose)\"")
    set(${out_result} ${CMAKE_MATCH_1} PARENT_SCOPE)
  else()
    message(FATAL_ERROR "no level result from --start-level ${level} --bot ${bot} --seed ${seed}: ${out}")
  endif()
endfunction()

foreach(seed 1 2 3)
  play(1 planner ${seed} result)
  if(NOT result STREQUAL "Win")
    message(FATAL_ERROR "the planner lost WA with seed ${seed}")
  endif()
endforeach()

set(texas_wins 0)
foreach(seed 1 2 3 4 5 6)
  play(15 planner ${seed} result)
  if(result STREQUAL "Win")
    math(EXPR texas_wins "${texas_wins} + 1")
  endif()
endforeach()
if(texas_wins EQUAL 0)
  message(FATAL_ERROR "the planner lost TX with every one of six seeds")
endif()

# Long after the campaign a state comes back a little harder than it was, not as a wall: the
# planner wins New Mexico, one of the hardest, at level 60 (once lost every time).
play(60 planner 3 result)
if(NOT result STREQUAL "Win")
  message(FATAL_ERROR "the planner lost level 60 with seed 3")
endif()

# Seed 1016 once left Washington's enemy units standing at their base, with no way found to
# the player's: the level never ended.
foreach(case "1;1" "8;1" "15;1" "1;1016")
  list(GET case 0 level)
  list(GET case 1 seed)
  play(${level} idle ${seed} result)
  if(NOT result STREQUAL "Lose")
    message(FATAL_ERROR "the idle player won level ${level} with seed ${seed}")
  endif()
endforeach()
message("planner: WA 3 of 3, TX ${texas_wins} of 6, level 60 won; idle: no wins")
