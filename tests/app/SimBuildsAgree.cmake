# Runs the simulator of this build and of another build of the same sources (debug against
# release, or the WebAssembly build under node against the native release build) and
# expects the same level lines apart from the speed figures. Skipped when the other build
# has no simulator yet (the test's SKIP_REGULAR_EXPRESSION matches the message).
#   cmake -DSIM=<hexwest-sim> -DOTHER=<the other build's hexwest-sim> -P SimBuildsAgree.cmake
# SIM and OTHER may be lists whose last item is the program (e.g. "node;hexwest-sim.js").
# With -DWORK=<scratch dir> (and -DCONTENT=<content dir>, passed to both) it plays a table of
# configurations, and compares the event streams and the save files byte for byte too.
cmake_policy(SET CMP0057 NEW)
list(GET OTHER -1 other_program)
if(NOT EXISTS "${other_program}")
  message("no simulator at ${other_program}; build the other preset first")
  return()
endif()

set(common)
if(CONTENT)
  set(common --content ${CONTENT})
endif()
if(WORK)
  # name|arguments separated by commas; "prefs" runs write a save file. The event streams are
  # compared on the shorter runs: over a long one (seed 3, 20 levels) a bullet's start point
  # differs in its last bit after 440 s, because the float sin/cos/atan2 of glibc and of
  # emscripten's libc differ by an ulp now and then; the levels' results, hashes and saves
  # still agree, and those are compared on every run.
  set(cases
      "seed1|--seed,1,--levels,3,--bot,greedy,--events"
      "seed2|--seed,2,--levels,3,--bot,greedy,prefs"
      "seed3|--seed,3,--levels,3,--bot,greedy,--fps,60,--size,540x960"
      "long|--seed,1,--levels,20,--bot,greedy,prefs"
      "idle|--seed,2,--levels,1,--bot,idle,--sdk-channel,0,--events"
      "nosdk|--seed,3,--seconds,300,--bot,greedy,--sdk-channel,0,--fps,60,prefs"
      "long2|--seed,2,--levels,20,--bot,greedy,prefs"
      "long3|--seed,3,--levels,20,--bot,greedy,prefs"
      "planner|--seed,1,--levels,3,--bot,planner,prefs"
      "fps60events|--seed,2,--levels,2,--bot,greedy,--fps,60,--events")
  file(MAKE_DIRECTORY ${WORK})
else()
  set(cases "one|--seed,1,--levels,3,--bot,greedy")
endif()

foreach(case ${cases})
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 argtext)
  string(REPLACE "," ";" args "${argtext}")
  set(with_prefs OFF)
  if("prefs" IN_LIST args)
    list(REMOVE_ITEM args prefs)
    set(with_prefs ON)
  endif()
  foreach(sim SIM OTHER)
    set(extra)
    if(with_prefs)
      set(prefs_${sim} ${WORK}/${name}-${sim}.json)
      file(REMOVE ${prefs_${sim}} ${prefs_${sim}}.bak)
      set(extra --prefs ${prefs_${sim}})
    endif()
    execute_process(COMMAND ${${sim}} ${args} ${common} ${extra}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out_${sim} ERROR_VARIABLE err)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${name}: ${${sim}} failed (${status}): ${err}")
    endif()
    string(REGEX REPLACE "\"speed\": [0-9.]+" "\"speed\": _" out_${sim} "${out_${sim}}")
  endforeach()
  if(NOT out_SIM STREQUAL out_OTHER)
    message(FATAL_ERROR "${name} (${args}): the builds disagree:\n${out_SIM}\n---\n${out_OTHER}")
  endif()
  if(with_prefs)
    file(READ ${prefs_SIM} saved_SIM)
    file(READ ${prefs_OTHER} saved_OTHER)
    if(NOT saved_SIM STREQUAL saved_OTHER)
      message(FATAL_ERROR "${name}: the save files differ:\n${saved_SIM}\n---\n${saved_OTHER}")
    endif()
  endif()
  string(LENGTH "${out_SIM}" length)
  message("${name}: ${length} bytes of output agree")
endforeach()
