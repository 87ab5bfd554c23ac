# Turns the 8 x 8 console font (PSF1, 256 glyphs, gzip) into a C++ table.
# cmake -DFONT=cp850-8x8.psf.gz -DOUTPUT=font_data.cpp -P psf_to_cpp.cmake
if(NOT EXISTS "${FONT}")
  message(FATAL_ERROR "font ${FONT} not found (Debian package console-data)")
endif()
get_filename_component(out_dir "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${out_dir}")
set(raw "${OUTPUT}.psf")
execute_process(COMMAND gzip -dc "${FONT}" OUTPUT_FILE "${raw}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cannot unpack ${FONT}")
endif()
file(READ "${raw}" hex HEX)
file(REMOVE "${raw}")
string(LENGTH "${hex}" hex_length)
string(SUBSTRING "${hex}" 0 8 header)
# Magic 36 04, mode without 512 glyphs, 8 bytes a glyph.
if(NOT header MATCHES "^3604(00|02|04|06)08$" OR hex_length LESS 4104)
  message(FATAL_ERROR "${FONT} is not a 256-glyph 8 x 8 PSF1 font (header ${header})")
endif()
set(body "")
foreach(glyph RANGE 0 255)
  set(line "    {")
  foreach(row RANGE 0 7)
    math(EXPR offset "8 + (${glyph} * 8 + ${row}) * 2")
    string(SUBSTRING "${hex}" ${offset} 2 byte)
    string(APPEND line "0x${byte},")
  endforeach()
  string(APPEND body "${line}},\n")
endforeach()
file(WRITE "${OUTPUT}.new"
"// Generated from ${FONT}; do not edit.\n"
"#include <array>\n#include <cstdint>\n\n"
"namespace platform::fontdata {\n"
"extern const std::array<std::array<std::uint8_t, 8>, 256> Glyphs;\n"
"const std::array<std::array<std::uint8_t, 8>, 256> Glyphs{{\n${body}}};\n"
"}  // namespace platform::fontdata\n")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
