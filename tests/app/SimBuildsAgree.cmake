# Runs the simulator of this build and of another build of the same sources (debug against
# release) and expects the same level lines apart from the speed figures. Skipped when the
# other build has no simulator yet (the test's SKIP_REGULAR_EXPRESSION matches the message).
#   cmake -DSIM=<hexwest-sim> -DOTHER=<the other build's hexwest-sim> -P SimBuildsAgree.cmake
if(NOT EXISTS "${OTHER}")
  message("no simulator at ${OTHER}; build the other preset first")
  return()
endif()
foreach(sim SIM OTHER)
  execute_process(COMMAND ${${sim}} --seed 1 --levels 3 --bot greedy
                  RESULT_VARIABLE status OUTPUT_VARIABLE out_${sim} ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${${sim}} failed (${status}): ${err}")
  endif()
  string(REGEX REPLACE "\"speed\": [0-9.]+" "\"speed\": _" out_${sim} "${out_${sim}}")
endforeach()
if(NOT out_SIM STREQUAL out_OTHER)
  message(FATAL_ERROR "the builds disagree:\n${out_SIM}\n---\n${out_OTHER}")
endif()
message("${out_SIM}")
