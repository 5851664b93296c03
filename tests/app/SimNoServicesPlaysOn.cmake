# With no phone services (channel 0) the bot leaves a lost level through the result's MENU
# button: it must go on to the next level from there. The idle bot loses every level, so each level after
# the first is reached only through MENU.
#   cmake -DSIM=<hexwest-sim> -P SimNoServicesPlaysOn.cmake
set(levels 3)
execute_process(COMMAND ${SIM} --seed 2 --levels ${levels} --seconds 1500 --bot idle --sdk-channel 0
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 600)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "hexwest-sim failed (${status}): ${err}")
endif()
string(REGEX MATCHALL "\\{\"level\": [^\n]*" summaries "${out}")
list(LENGTH summaries count)
string(FIND "${out}" "\"result\": \"Lose\"" lost)
if(NOT count EQUAL levels)
  message(FATAL_ERROR "expected ${levels} finished levels, found ${count}:\n${out}")
endif()
if(lost EQUAL -1)
  message(FATAL_ERROR "no level was lost, so the way on after a loss went untried:\n${out}")
endif()
message("${count} levels with a loss among them:\n${out}")
