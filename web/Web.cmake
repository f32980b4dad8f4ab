# The browser build (emcmake): blxmain as a page, and as a node program for the headless runs.
#   build-web/index.html (+ .js, .wasm, .data)  the page, served by any static server; index.js is the
#                                               program, which runs in the page's Web Worker
#   build-web/blx.html                          the same page in one file, to open from disk
#   build-web/blxmain-node.js                   the headless script runner under node, on the real files
#   build-web/edit.js (+ .wasm)                 the level editor, which the page runs in its worker for
#                                               "Edit levels", on the page's data set (index.data)
set(BLX_WEB_DATA_DIR "${CMAKE_SOURCE_DIR}/build/data" CACHE PATH "The data set the page carries")
set(BLX_WEB_DIR ${CMAKE_SOURCE_DIR}/web)
file(GLOB BLX_WEB_DATA_FILES CONFIGURE_DEPENDS ${BLX_WEB_DATA_DIR}/*)

# The page plays the intro itself, through the intro player's library (src/intro/).
target_link_libraries(blxhost PUBLIC blxintro)
# The host's pixel loops (a whole picture to show before the first one appears) and the search for the
# picture's changed boxes, both run at each retrace, want the optimiser.
set_source_files_properties(${CMAKE_SOURCE_DIR}/src/web/WebHost.cpp ${CMAKE_SOURCE_DIR}/src/picture/Screen.cpp
                            PROPERTIES COMPILE_OPTIONS -O2)

# ASYNCIFY lets the game's one long call yield to the browser. Only the functions that can be on the
# stack when it does are rewritten for it (asyncify-only.txt: the game's and the host's own code, the
# std::function calls between them and the trampolines of calls that may throw): the rest, the
# standard library above all, stays as compiled, which halves the wasm file.
set(BLX_WEB_LINK_OPTIONS -fexceptions -sASYNCIFY -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1 -sMALLOC=emmalloc
    -sASYNCIFY_STACK_SIZE=65536 -sASYNCIFY_ONLY=@${BLX_WEB_DIR}/asyncify-only.txt -sASYNCIFY_IMPORTS=blx_next_frame)

add_executable(blxmain-node ${CMAKE_SOURCE_DIR}/src/programs/blxmain.cpp)
target_link_libraries(blxmain-node PRIVATE blxgame blxhost)
set_target_properties(blxmain-node PROPERTIES SUFFIX ".js")
target_link_options(blxmain-node PRIVATE ${BLX_WEB_LINK_OPTIONS} -sNODERAWFS=1 -sENVIRONMENT=node
    --pre-js ${BLX_WEB_DIR}/node.js)
set_target_properties(blxmain-node PROPERTIES LINK_DEPENDS "${BLX_WEB_DIR}/node.js;${BLX_WEB_DIR}/asyncify-only.txt")

# The page's icon: BLX's (drawn by blxdata --icons in the native build), as its favicon.
set(BLX_WEB_ICON "${BLX_WEB_DATA_DIR}/../icons/hicolor/32x32/apps/io.github.blx.Blx.png" CACHE FILEPATH
    "The page's icon")
find_program(BLX_NODE node REQUIRED)

# The program runs in the page's Web Worker (worker.js); the page (shell.html with page.js) starts it.
set(BLX_WEB_PAGE_OPTIONS ${BLX_WEB_LINK_OPTIONS} -sENVIRONMENT=worker -lidbfs.js --pre-js ${BLX_WEB_DIR}/worker.js)
set(BLX_WEB_PAGE_DEPENDS ${BLX_WEB_DIR}/shell.html ${BLX_WEB_DIR}/shell.js ${BLX_WEB_DIR}/page.js ${BLX_WEB_DIR}/packs.js ${BLX_WEB_DIR}/worker.js
    ${BLX_WEB_DIR}/minify.js ${BLX_WEB_DIR}/asyncify-only.txt ${BLX_WEB_ICON} ${BLX_WEB_DATA_FILES})

# The page's JavaScript minified (node-terser), when terser is there.
execute_process(COMMAND ${BLX_NODE} -e "try { require('terser') } catch (e) { require('/usr/share/nodejs/terser') }"
                RESULT_VARIABLE BLX_NO_TERSER OUTPUT_QUIET ERROR_QUIET)
if(BLX_NO_TERSER)
  message(STATUS "No terser (apt-get install node-terser): the page's JavaScript is left as emscripten writes it")
endif()
# The program's script minified, then the page made around it: blx_page(TARGET SCRIPT PAGE [INLINE]),
# INLINE the program's script when the page carries it.
function(blx_page target script page)
  if(NOT BLX_NO_TERSER)
    add_custom_command(TARGET ${target} POST_BUILD COMMAND ${BLX_NODE} ${BLX_WEB_DIR}/minify.js ${script} VERBATIM)
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
                     COMMAND ${BLX_NODE} ${BLX_WEB_DIR}/shell.js ${BLX_WEB_DIR}/shell.html ${BLX_WEB_ICON}
                             ${BLX_WEB_PAGE_SCRIPT} ${page} ${ARGN} VERBATIM)
  add_dependencies(${target} blxpagescript)
endfunction()
# The page's script: page.js, then packs.js (the player's pack of levels).
set(BLX_WEB_PAGE_SCRIPT ${CMAKE_BINARY_DIR}/page-script.js)
add_custom_command(OUTPUT ${BLX_WEB_PAGE_SCRIPT}
                   COMMAND ${BLX_NODE} -e "const fs = require('fs'), [a, b, out] = process.argv.slice(1); fs.writeFileSync(out, fs.readFileSync(a, 'utf8') + fs.readFileSync(b, 'utf8'))"
                           ${BLX_WEB_DIR}/page.js ${BLX_WEB_DIR}/packs.js ${BLX_WEB_PAGE_SCRIPT}
                   DEPENDS ${BLX_WEB_DIR}/page.js ${BLX_WEB_DIR}/packs.js VERBATIM)
add_custom_target(blxpagescript DEPENDS ${BLX_WEB_PAGE_SCRIPT})

# index.html, index.js (the program), index.wasm and index.data (the data set packed and compressed by
# pack.js); the page fetches the last two itself (loaded.js takes them in the worker).
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/index.data
                   COMMAND ${BLX_NODE} ${BLX_WEB_DIR}/pack.js ${BLX_WEB_DATA_DIR} ${CMAKE_BINARY_DIR}/index.data
                   DEPENDS ${BLX_WEB_DIR}/pack.js ${BLX_WEB_DATA_FILES} VERBATIM)
add_custom_target(blxpagedata DEPENDS ${CMAKE_BINARY_DIR}/index.data)
# blx_served_program(TARGET ENTRY NAME LIBRARY...): NAME.js and NAME.wasm from the program ENTRY,
# whose wasm file and data set the page fetches itself (loaded.js takes them in the worker).
function(blx_served_program target entry name)
  add_executable(${target} ${CMAKE_SOURCE_DIR}/src/programs/${entry})
  target_link_libraries(${target} PRIVATE ${ARGN})
  set_target_properties(${target} PROPERTIES OUTPUT_NAME ${name} SUFFIX ".js"
                                             LINK_DEPENDS "${BLX_WEB_PAGE_DEPENDS};${BLX_WEB_DIR}/loaded.js")
  target_link_options(${target} PRIVATE ${BLX_WEB_PAGE_OPTIONS} "SHELL:--pre-js ${BLX_WEB_DIR}/loaded.js")
  add_dependencies(${target} blxpagedata)
endfunction()
blx_served_program(blxpage blxmain.cpp index blxgame blxhost)
blx_page(blxpage ${CMAKE_BINARY_DIR}/index.js ${CMAKE_BINARY_DIR}/index.html --served ${CMAKE_BINARY_DIR}/index.wasm
         ${CMAKE_BINARY_DIR}/index.data)

# blx.html, with the program (blx-program.js, the wasm file and the data set inside) in it.
add_executable(blxpagesingle ${CMAKE_SOURCE_DIR}/src/programs/blxmain.cpp)
target_link_libraries(blxpagesingle PRIVATE blxgame blxhost)
set_target_properties(blxpagesingle PROPERTIES OUTPUT_NAME blx-program SUFFIX ".js" LINK_DEPENDS "${BLX_WEB_PAGE_DEPENDS}")
target_link_options(blxpagesingle PRIVATE ${BLX_WEB_PAGE_OPTIONS} -sSINGLE_FILE=1 --embed-file ${BLX_WEB_DATA_DIR}@/data)
blx_page(blxpagesingle ${CMAKE_BINARY_DIR}/blx-program.js ${CMAKE_BINARY_DIR}/blx.html ${CMAKE_BINARY_DIR}/blx-program.js)

# edit.js and edit.wasm: the level editor, started by the page in place of index.js; the page fetches
# its wasm file and the game's data set (index.data) as it does the game's.
blx_served_program(blxeditpage blxedit.cpp edit blxeditor blxhost)
if(NOT BLX_NO_TERSER)
  add_custom_command(TARGET blxeditpage POST_BUILD COMMAND ${BLX_NODE} ${BLX_WEB_DIR}/minify.js ${CMAKE_BINARY_DIR}/edit.js
                     VERBATIM)
endif()

# The served page's web app manifest with the game's icons, and its service worker (offline.js), which
# keeps the page's files so that it starts without the network after its first visit.
set(BLX_WEB_ICONS "${BLX_WEB_DATA_DIR}/../icons/hicolor" CACHE PATH "The game's icons, for the page's manifest")
set(BLX_WEB_OFFLINE_FILES index.html index.js index.wasm index.data manifest.webmanifest icon-128.png icon-256.png
    icon.svg edit.js edit.wasm)
list(TRANSFORM BLX_WEB_OFFLINE_FILES PREPEND ${CMAKE_BINARY_DIR}/)
add_custom_target(blxoffline ALL
                  COMMAND ${CMAKE_COMMAND} -E copy ${BLX_WEB_DIR}/manifest.webmanifest ${CMAKE_BINARY_DIR}/manifest.webmanifest
                  COMMAND ${CMAKE_COMMAND} -E copy ${BLX_WEB_ICONS}/128x128/apps/io.github.blx.Blx.png ${CMAKE_BINARY_DIR}/icon-128.png
                  COMMAND ${CMAKE_COMMAND} -E copy ${BLX_WEB_ICONS}/256x256/apps/io.github.blx.Blx.png ${CMAKE_BINARY_DIR}/icon-256.png
                  COMMAND ${CMAKE_COMMAND} -E copy ${BLX_WEB_ICONS}/scalable/apps/io.github.blx.Blx.svg ${CMAKE_BINARY_DIR}/icon.svg
                  COMMAND ${BLX_NODE} ${BLX_WEB_DIR}/offline.js ${CMAKE_BINARY_DIR}/sw.js ${BLX_WEB_OFFLINE_FILES}
                  VERBATIM)
add_dependencies(blxoffline blxpage blxeditpage)
