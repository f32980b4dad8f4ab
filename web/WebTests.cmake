# The web build's tests, run on build-web/ (made by ./blx web) against this build's blxmain and data
# set; each is skipped with one line when the web build (or the browser) is not there.
find_program(BLX_NODE node)
if(BLX_NODE AND NOT BLX_SANITIZE)
  set(BLX_WEB_BUILD_DIR ${CMAKE_SOURCE_DIR}/build-web CACHE PATH "The web build the web tests run on")
  add_test(NAME Web.HeadlessRunMatchesNative
           COMMAND ${BLX_NODE} ${CMAKE_SOURCE_DIR}/web/test/headless.js ${CMAKE_BINARY_DIR} ${BLX_WEB_BUILD_DIR})
  add_test(NAME Web.PageInBrowser
           COMMAND ${BLX_NODE} ${CMAKE_SOURCE_DIR}/web/test/browser.js ${CMAKE_BINARY_DIR} ${BLX_WEB_BUILD_DIR})
  add_test(NAME Web.EditorInBrowser
           COMMAND ${BLX_NODE} ${CMAKE_SOURCE_DIR}/web/test/editor.js ${CMAKE_BINARY_DIR} ${BLX_WEB_BUILD_DIR})
  set_tests_properties(Web.EditorInBrowser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 170 RUN_SERIAL TRUE)
  set_tests_properties(Web.HeadlessRunMatchesNative PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 120)
  set_tests_properties(Web.PageInBrowser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 300 RUN_SERIAL TRUE)
endif()
