# The page: orvande.js and orvande.wasm with index.html, the shipped
# exercises inside the wasm's file system, the page's script before the
# program's. Everything it needs is in the folder; it asks nothing of the
# network.
set(ORVANDE_WEB ${CMAKE_SOURCE_DIR}/web)
set_target_properties(orvande PROPERTIES SUFFIX ".js")
target_link_options(orvande PRIVATE
  -fexceptions
  # Waits hand the page its turn; the search may be deep when it yields.
  -sASYNCIFY -sASYNCIFY_STACK_SIZE=262144
  "-sASYNCIFY_IMPORTS=['orvande_wait','fd_sync']"
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web -sEXIT_RUNTIME=0
  -lidbfs.js
  --embed-file ${CMAKE_SOURCE_DIR}/exercises@/shipped
  --pre-js ${ORVANDE_WEB}/page.js)
set_property(TARGET orvande APPEND PROPERTY LINK_DEPENDS ${ORVANDE_WEB}/page.js)
file(GLOB ORVANDE_EXERCISES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/exercises/*.dat)
set_property(TARGET orvande APPEND PROPERTY LINK_DEPENDS ${ORVANDE_EXERCISES})
add_custom_command(TARGET orvande POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANDE_WEB}/index.html ${CMAKE_BINARY_DIR}/index.html
  VERBATIM)
