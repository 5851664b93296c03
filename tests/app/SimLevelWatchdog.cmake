# A level that cannot end stops the run with status 3 and says so, instead of running for
# ever. The idle bot never finishes a level within five seconds of the game's clock, so a
# five-second watchdog stands in for content that could never finish one.
#   cmake -DSIM=<hexwest-sim> -P SimLevelWatchdog.cmake
execute_process(COMMAND ${SIM} --bot idle --levels 1 --level-watchdog 5
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 3)
  message(FATAL_ERROR "expected status 3 from the watchdog, got ${status}: ${err}")
endif()
if(NOT err MATCHES "hexwest-sim: no level ended within 5 s of the game's clock \\(after 0 finished\\)")
  message(FATAL_ERROR "unexpected message: ${err}")
endif()
if(out MATCHES "(^|\n)\\{\"level\": ")
  message(FATAL_ERROR "a level was reported as finished: ${out}")
endif()
# The last line names the level it stopped, for the balance report to count.
if(NOT out MATCHES "\\{\"watchdog\": \\{\"level\": 1, \"state\": \"WA\"")
  message(FATAL_ERROR "no watchdog line naming the level: ${out}")
endif()
# A level that does end is not cut short by a watchdog longer than it.
execute_process(COMMAND ${SIM} --levels 1 --level-watchdog 900
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "a normal level with the default watchdog: status ${status}: ${err}")
endif()
foreach(bad 0 -5 1e300 nan five)
  execute_process(COMMAND ${SIM} --levels 1 --level-watchdog ${bad}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 2 OR NOT err MATCHES "--level-watchdog is 1 to")
    message(FATAL_ERROR "--level-watchdog ${bad}: expected status 2, got ${status}: ${err}")
  endif()
endforeach()
