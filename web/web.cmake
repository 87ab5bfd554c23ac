# The page: orvande.js and orvande.wasm with index.html, the shipped
# exercises inside the wasm's file system, the page's scripts before the
# program's, the folder's storage in place of the system calls that sync
# and rename; the web app's manifest, icons and service worker, whose
# version follows the files it keeps. Everything it needs is in the folder;
# it asks nothing of the network.
set(ORVANDE_WEB ${CMAKE_SOURCE_DIR}/web)
# The page's texts, from the game's catalogue, for the page's script;
# Emscripten runs on Node.js, which writes them.
find_program(ORVANDE_NODE NAMES node nodejs REQUIRED)
set(ORVANDE_PAGE_TEXTS ${CMAKE_BINARY_DIR}/generated/texts.js)
add_custom_command(OUTPUT ${ORVANDE_PAGE_TEXTS}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND ${ORVANDE_NODE} ${ORVANDE_WEB}/catalogue.js ${CMAKE_SOURCE_DIR}/display/catalogue.def
          ${ORVANDE_PAGE_TEXTS}
  DEPENDS ${ORVANDE_WEB}/catalogue.js ${CMAKE_SOURCE_DIR}/display/catalogue.def VERBATIM)
add_custom_target(orvande_page_texts DEPENDS ${ORVANDE_PAGE_TEXTS})
add_dependencies(orvande orvande_page_texts)
set_target_properties(orvande PROPERTIES SUFFIX ".js")
target_link_options(orvande PRIVATE
  -fexceptions
  # Waits hand the page its turn; the search may be deep when it yields.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_IMPORTS=['orvande_wait','fd_sync','__syscall_rename']"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  # Each option with its file, so that the two --pre-js stay two.
  "SHELL:--embed-file ${CMAKE_SOURCE_DIR}/exercises@/shipped"
  "SHELL:--js-library ${ORVANDE_WEB}/library.js"
  "SHELL:--pre-js ${ORVANDE_PAGE_TEXTS}"
  "SHELL:--pre-js ${ORVANDE_WEB}/store.js"
  "SHELL:--pre-js ${ORVANDE_WEB}/page.js")
set(ORVANDE_WEB_FILES index.html manifest.webmanifest icon-192.png icon-512.png)
# Any of the page's files changed: the program is linked again, and the files
# copied and the version written after it.
set(ORVANDE_WEB_SOURCES library.js store.js page.js sw.js version.cmake ${ORVANDE_WEB_FILES})
list(TRANSFORM ORVANDE_WEB_SOURCES PREPEND ${ORVANDE_WEB}/)
list(APPEND ORVANDE_WEB_SOURCES ${ORVANDE_PAGE_TEXTS})
set_property(TARGET orvande APPEND PROPERTY LINK_DEPENDS ${ORVANDE_WEB_SOURCES})
file(GLOB ORVANDE_EXERCISES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/exercises/*.dat)
set_property(TARGET orvande APPEND PROPERTY LINK_DEPENDS ${ORVANDE_EXERCISES})
set(ORVANDE_WEB_COPIES)
foreach(file IN LISTS ORVANDE_WEB_FILES)
  list(APPEND ORVANDE_WEB_COPIES COMMAND ${CMAKE_COMMAND} -E copy ${ORVANDE_WEB}/${file}
       ${CMAKE_BINARY_DIR}/${file})
endforeach()
add_custom_command(TARGET orvande POST_BUILD
  ${ORVANDE_WEB_COPIES}
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${ORVANDE_WEB}/sw.js
          -P ${ORVANDE_WEB}/version.cmake
  VERBATIM)
