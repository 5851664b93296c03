# Runs one browser test: browser-test.js in Chromium, or engines-test.js in the engine that
# ENGINE names (firefox, webkit). Skipped (the test's SKIP_REGULAR_EXPRESSION) when the npm
# packages are not installed.
#   cmake -DNODE=<node> -DTESTS=<tests/web> -DPAGE=<page dir> -DDESKTOP=<hexwest> -DSIM=<hexwest-sim> -DWORK=<dir>
#         [-DENGINE=firefox|webkit] -P BrowserTest.cmake
if(NOT EXISTS ${TESTS}/node_modules/playwright-core OR NOT EXISTS ${TESTS}/node_modules/puppeteer-core)
  message("SKIP: the browser tests' npm packages are not installed (scripts/install-web-deps.sh)")
  return()
endif()
if(ENGINE)
  set(run ${TESTS}/engines-test.js --engine ${ENGINE})
else()
  set(run ${TESTS}/browser-test.js --sim ${SIM})
endif()
execute_process(COMMAND ${NODE} ${run} --page ${PAGE} --desktop ${DESKTOP} --work ${WORK}
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "browser test failed (${status})")
endif()
