# Runs browser-test.js; skipped (the test's SKIP_REGULAR_EXPRESSION) when playwright-core
# is not installed.
#   cmake -DNODE=<node> -DTESTS=<tests/web> -DPAGE=<page dir> -DDESKTOP=<hexwest> -DSIM=<hexwest-sim> -DWORK=<dir> -P BrowserTest.cmake
if(NOT EXISTS ${TESTS}/node_modules/playwright-core)
  message("SKIP: playwright-core is not installed (scripts/install-web-deps.sh)")
  return()
endif()
execute_process(COMMAND ${NODE} ${TESTS}/browser-test.js --page ${PAGE} --desktop ${DESKTOP} --sim ${SIM} --work ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "browser test failed (${status})")
endif()
