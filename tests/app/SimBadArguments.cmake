# Arguments out of range and prefs paths that are not files: the simulator says what is
# wrong and exits with status 2, leaving whatever stands at the path exactly as it was.
#   cmake -DSIM=<hexwest-sim> -DWORK=<scratch dir> -P SimBadArguments.cmake
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/documents")
file(WRITE "${WORK}/documents/letter.txt" "dear")
include("${CMAKE_CURRENT_LIST_DIR}/ExpectExit.cmake")
# Every refusal is said on one line that starts with the program's name.
function(expect_refusal what pattern)
  expect_exit("${what}" 2 "^hexwest-sim: ${pattern}" ${ARGN} --levels 1)
endfunction()
expect_refusal("negative channel" "--sdk-channel is 0 to 3" --sdk-channel -5)
expect_refusal("channel beyond an int" "--sdk-channel is 0 to 3" --sdk-channel -2147483649)
expect_refusal("negative seed" "--seed is a whole number" --seed -1)
expect_refusal("seed beyond 64 bits" "--seed is a whole number" --seed 18446744073709551616)
expect_refusal("levels beyond an int" "--levels is 1 to" --levels 4294967297)
expect_refusal("size beyond an int" "--size is WxH" --size 4294967360x1920)
expect_refusal("endless seconds" "--seconds is more than 0" --seconds inf)
expect_refusal("a folder for prefs" "[^\n]*documents: is a directory, not a file" --prefs "${WORK}/documents")
if(NOT EXISTS "${WORK}/documents/letter.txt")
  message(FATAL_ERROR "the folder given as --prefs was changed")
endif()
file(GLOB moved "${WORK}/documents.*")
if(moved)
  message(FATAL_ERROR "the folder given as --prefs was moved aside: ${moved}")
endif()
execute_process(COMMAND mkfifo "${WORK}/pipe" RESULT_VARIABLE made)
if(made EQUAL 0)
  expect_refusal("a FIFO for prefs" "[^\n]*pipe: is a FIFO, not a file" --prefs "${WORK}/pipe")
endif()
# A prefs path nothing can be written to (its folder is a file): the run plays on from memory,
# then says the save failed and ends with 2.
expect_exit("an unsaveable prefs path" 2 "\nhexwest-sim: could not save --prefs [^\n]*letter\\.txt/prefs\\.json: "
            --levels 1 --prefs "${WORK}/documents/letter.txt/prefs.json")
if(NOT out MATCHES "\\{\"level\": 1")
  message(FATAL_ERROR "an unsaveable prefs path: the level was not played: ${out}")
endif()
file(REMOVE_RECURSE "${WORK}")
