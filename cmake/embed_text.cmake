# Embeds one text file as a C++ constant, for the live preview page's
# sources. Run as a script:
#   cmake -DSOURCE=page.html -DSYMBOL=kPageHtml -DOUT=page_html.h -P embed_text.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" hex HEX)
string(LENGTH "${hex}" hex_len)
if(hex_len EQUAL 0)
  message(FATAL_ERROR "${SOURCE} is empty")
endif()
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," bytes "${hex}")
# Sixteen bytes to a line of the initialiser.
string(REPEAT "'[^']+'," 16 row)
string(REGEX REPLACE "(${row})" "\\1\n    " bytes "${bytes}")
get_filename_component(name "${SOURCE}" NAME)
file(WRITE "${OUT}.tmp" "// Generated from ${name} at build time; do not edit.
#pragma once

#include <string_view>

// Without a terminating NUL: the bytes of the file, and no more.
inline constexpr char ${SYMBOL}Bytes[] = {
    ${bytes}};
inline constexpr std::string_view ${SYMBOL}{${SYMBOL}Bytes, sizeof ${SYMBOL}Bytes};
")
file(COPY_FILE "${OUT}.tmp" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.tmp")
