# Runs the simulator twice with the same seed and expects the same output apart from the
# speed figures, which measure the machine.
#   cmake -DSIM=<hexwest-sim> -P SimSameSeed.cmake
foreach(run a b)
  execute_process(COMMAND ${SIM} --seed 1 --levels 3 --bot greedy --events
                  RESULT_VARIABLE status OUTPUT_VARIABLE out_${run} ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "hexwest-sim failed (${status}): ${err}")
  endif()
  string(REGEX REPLACE "\"speed\": [0-9.]+" "\"speed\": _" out_${run} "${out_${run}}")
endforeach()
if(NOT out_a STREQUAL out_b)
  message(FATAL_ERROR "two runs with seed 1 differ")
endif()
string(REGEX MATCHALL "\"level\": [0-9]+, \"state\"" finished "${out_a}")
list(LENGTH finished count)
if(NOT count EQUAL 3)
  message(FATAL_ERROR "expected 3 finished levels, found ${count}")
endif()
