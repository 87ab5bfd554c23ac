# Writes DIR/sw.js from TEMPLATE with the version of the FILES of DIR it
# keeps: a digest of their contents, so that a browser that kept an older
# set replaces it.
set(contents "")
foreach(file IN LISTS FILES)
  file(SHA256 ${DIR}/${file} digest)
  string(APPEND contents "${file} ${digest}\n")
endforeach()
string(SHA256 ORVANDE_WEB_VERSION "${contents}")
string(SUBSTRING ${ORVANDE_WEB_VERSION} 0 16 ORVANDE_WEB_VERSION)
configure_file(${TEMPLATE} ${DIR}/sw.js @ONLY)
