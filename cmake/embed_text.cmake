# Embeds one text file as a C++ constant, for the live preview page's
# sources. Run as a script:
#   cmake -DSOURCE=page.html -DSYMBOL=kPageHtml -DOUT=page_html.h -P embed_text.cmake
cmake_minimum_required(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/byte_array.cmake)
byte_array(bytes "${SOURCE}")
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
