# Runs the simulator (${SIM}) with the arguments after `pattern` and stops the test unless it
# exits with `status` and its stderr matches `pattern`. What it printed on stdout is left in
# `out` for the caller to look at.
function(expect_exit what status pattern)
  execute_process(COMMAND ${SIM} ${ARGN} RESULT_VARIABLE got OUTPUT_VARIABLE printed ERROR_VARIABLE err
                  TIMEOUT 300)
  if(NOT got EQUAL status)
    message(FATAL_ERROR "${what}: expected status ${status}, got ${got}: ${err}")
  endif()
  if(NOT err MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: unexpected message: ${err}")
  endif()
  set(out "${printed}" PARENT_SCOPE)
endfunction()
