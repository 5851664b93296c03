# A content directory with one file broken: the simulator names the file and what is wrong,
# and exits with status 2 without a crash.
#   cmake -DSIM=<hexwest-sim> -DCONTENT=<content dir> -DWORK=<scratch dir> -P SimBadContent.cmake
file(REMOVE_RECURSE "${WORK}")
file(COPY "${CONTENT}/" DESTINATION "${WORK}")
include("${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake")
function(expect_failure what pattern)
  expect_exit("${what}" 2 "^hexwest-sim: ${pattern}" --content "${WORK}" --levels 1)
endfunction()
file(REMOVE "${WORK}/states/UT.json")
expect_failure("missing state" "[^\n]*states/UT\\.json: not found")
file(COPY "${CONTENT}/states/UT.json" DESTINATION "${WORK}/states")
file(WRITE "${WORK}/units.json" "{\"units\": [")
expect_failure("malformed units" "[^\n]*units\\.json:[0-9]+:[0-9]+: not valid JSON")
file(COPY "${CONTENT}/units.json" DESTINATION "${WORK}")
file(READ "${WORK}/states/TX.json" tx)
string(REPLACE "\"yMin\"" "\"yMinimum\"" tx "${tx}")
file(WRITE "${WORK}/states/TX.json" "${tx}")
expect_failure("unknown key" "[^\n]*states/TX\\.json: unknown key \"yMinimum\"")
file(COPY "${CONTENT}/states/TX.json" DESTINATION "${WORK}/states")
# Something other than a file in a file's place is refused by kind, never opened: a FIFO would
# wait for a writer for ever and /dev/zero never ends.
file(REMOVE "${WORK}/sounds.json")
execute_process(COMMAND mkfifo "${WORK}/sounds.json" RESULT_VARIABLE made)
if(made EQUAL 0)
  expect_failure("FIFO" "[^\n]*sounds\\.json: is a FIFO, not a file")
  file(REMOVE "${WORK}/sounds.json")
endif()
file(CREATE_LINK /dev/zero "${WORK}/sounds.json" SYMBOLIC)
expect_failure("device" "[^\n]*sounds\\.json: is a device, not a file")
file(REMOVE "${WORK}/sounds.json")
file(MAKE_DIRECTORY "${WORK}/sounds.json")
expect_failure("folder" "[^\n]*sounds\\.json: is a directory, not a file")
file(REMOVE_RECURSE "${WORK}/sounds.json")
file(COPY "${CONTENT}/sounds.json" DESTINATION "${WORK}")
# Content a level could never end with, or that would quietly fall back to a default.
function(expect_content_failure what file from to pattern)
  file(READ "${WORK}/${file}" text)
  string(REGEX REPLACE "${from}" "${to}" broken "${text}")
  if(broken STREQUAL text)
    message(FATAL_ERROR "${what}: the test's pattern no longer matches ${file}")
  endif()
  file(WRITE "${WORK}/${file}" "${broken}")
  expect_failure("${what}" "${pattern}")
  file(COPY_FILE "${CONTENT}/${file}" "${WORK}/${file}")
endfunction()
expect_content_failure("base type out of range" "tuning.json" "\"baseType\": 1" "\"baseType\": 7"
                       "[^\n]*tuning\\.json: balanceParameters\\.baseSettings\\[1\\]\\.baseType: 7 is not one of")
expect_content_failure("no base settings" "tuning.json" "\"baseSettings\": \\[[^]]*\\]" "\"baseSettings\": []"
                       "[^\n]*tuning\\.json: balanceParameters\\.baseSettings: no entry for UnionBase")
expect_content_failure("a huge spawn count" "units.json" "\"countSpawnUnits\": 3" "\"countSpawnUnits\": 2000000000"
                       "[^\n]*units\\.json: countSpawnUnits: 2000000000 is not between 1 and 50")
expect_content_failure("a base outside its state" "states/WA.json" "\"pointBase1\": \\[[^]]*\\]"
                       "\"pointBase1\": [900, 900]" "[^\n]*states/WA\\.json: pointBase1: lies outside the outline")
expect_content_failure("terrain without a field" "terrain.json" "\"randomRotateChild\": false,[^\n]*\n" ""
                       "[^\n]*terrain\\.json: _enviromentSets\\[1\\]\\.randomRotateChild: is missing")
file(REMOVE_RECURSE "${WORK}")
