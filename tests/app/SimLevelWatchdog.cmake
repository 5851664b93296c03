# A level that cannot end stops the run with status 3 and says so, instead of running for
# ever. The idle bot never finishes a level within five seconds of the game's clock, so a
# five-second watchdog stands in for content that could never finish one.
#   cmake -DSIM=<hexwest-sim> -P SimLevelWatchdog.cmake
include("${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake")
expect_exit("the watchdog" 3 "hexwest-sim: no level ended within 5 s of the game's clock \\(after 0 finished\\)"
            --bot idle --levels 1 --level-watchdog 5)
if(out MATCHES "(^|\n)\\{\"level\": ")
  message(FATAL_ERROR "a level was reported as finished: ${out}")
endif()
# The last line names the level it stopped, for the balance report to count.
if(NOT out MATCHES "\\{\"watchdog\": \\{\"level\": 1, \"state\": \"WA\"")
  message(FATAL_ERROR "no watchdog line naming the level: ${out}")
endif()
# A level that does end is not cut short by a watchdog longer than it.
expect_exit("a normal level with the default watchdog" 0 "" --levels 1 --level-watchdog 900)
foreach(bad 0 -5 1e300 nan five)
  expect_exit("--level-watchdog ${bad}" 2 "--level-watchdog is 1 to" --levels 1 --level-watchdog ${bad})
endforeach()
