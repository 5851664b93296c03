# Three levels with a won and a lost one among them, a turret placed and coins counted in:
# every event the player causes or watches asks for its sound at least once.
#   cmake -DSIM=<hexwest-sim> -P SimSoundsEveryEvent.cmake
set(sounds Start HumanJump PlayerFall Merge Deploy Blow Shot CellTaken BaseHit BaseDestroyed TurrelPlaced Win
           Lose PickUpCoin BoardEngine)
execute_process(COMMAND ${SIM} --seed 5 --levels 3 --start-level 10 --bot planner --events
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "hexwest-sim failed (${status}): ${err}")
endif()
foreach(result Win Lose)
  if(NOT out MATCHES "\"result\": \"${result}\"")
    message(FATAL_ERROR "the run no longer holds a ${result}: pick another seed")
  endif()
endforeach()
set(missing "")
foreach(sound ${sounds})
  if(NOT out MATCHES "\"event\": \"SoundManager.PlaySomeSoundOnce\", \"args\": \\[\"${sound}\"\\]")
    list(APPEND missing ${sound})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "no sound asked for: ${missing}")
endif()
