# Writes DIR/sw.js from TEMPLATE (web/sw.js) with the version of the files
# of DIR it keeps, those its list `Files` names: a digest of their contents,
# so that a browser that kept an older set replaces it.
file(READ ${TEMPLATE} template)
string(REGEX MATCH "const Files = \\[[^]]*\\]" list "${template}")
string(REGEX MATCHALL "'[^']+'" files "${list}")
if(NOT files)
  message(FATAL_ERROR "${TEMPLATE} names no files to keep")
endif()
set(contents "")
foreach(quoted IN LISTS files)
  string(REPLACE "'" "" file ${quoted})
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND contents "${file} ${digest}\n")
endforeach()
string(SHA256 ORVANDE_WEB_VERSION "${contents}")
string(SUBSTRING ${ORVANDE_WEB_VERSION} 0 16 ORVANDE_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
