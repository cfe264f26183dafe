# Derives the two prologue variants from the one shared source and embeds
# them as C++ constants. Run as a script:
#   cmake -DSOURCE=sleeve.ps -DOUT_DIR=dir -P embed_prologue.cmake
#
# The source marks the lines that only one variant has:
#   % @translator-only        ... % @end
#   % @prepender-only         ... % @end
# For each variant the other variant's blocks go, marker lines and all, and
# the variant's own marker lines go. Markers do not nest.
cmake_minimum_required(VERSION 3.25)

file(READ "${SOURCE}" text)

# Removes every block that opens with `open_marker`, markers included.
function(drop_blocks var open_marker)
  set(rest "${${var}}")
  set(result "")
  while(TRUE)
    string(FIND "${rest}" "${open_marker}" begin)
    if(begin EQUAL -1)
      break()
    endif()
    string(SUBSTRING "${rest}" 0 ${begin} head)
    string(APPEND result "${head}")
    string(SUBSTRING "${rest}" ${begin} -1 rest)
    string(FIND "${rest}" "% @end\n" finish)
    if(finish EQUAL -1)
      message(FATAL_ERROR "${SOURCE}: '${open_marker}' block without '% @end'")
    endif()
    math(EXPR finish "${finish} + 7")
    string(SUBSTRING "${rest}" ${finish} -1 rest)
  endwhile()
  set(${var} "${result}${rest}" PARENT_SCOPE)
endfunction()

# Removes the marker lines of the blocks that the variant keeps.
function(keep_blocks var open_marker)
  set(t "${${var}}")
  string(REPLACE "${open_marker}" "" t "${t}")
  string(REPLACE "% @end\n" "" t "${t}")
  set(${var} "${t}" PARENT_SCOPE)
endfunction()

function(variant name keep drop)
  set(t "${text}")
  drop_blocks(t "% @${drop}-only\n")
  keep_blocks(t "% @${keep}-only\n")
  string(FIND "${t}" "% @" stray)
  if(NOT stray EQUAL -1)
    message(FATAL_ERROR "${SOURCE}: unbalanced variant markers")
  endif()
  file(WRITE "${OUT_DIR}/${name}.ps.tmp" "${t}")
  file(COPY_FILE "${OUT_DIR}/${name}.ps.tmp" "${OUT_DIR}/${name}.ps" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT_DIR}/${name}.ps.tmp")
endfunction()

variant(cover_prologue translator prepender)
variant(prepender_prologue prepender translator)

# One byte array per variant, without a terminating NUL.
include(${CMAKE_CURRENT_LIST_DIR}/byte_array.cmake)
function(embed out_var name symbol)
  byte_array(bytes "${OUT_DIR}/${name}.ps")
  set(${out_var} "inline constexpr char ${symbol}Bytes[] = {\n    ${bytes}};
inline constexpr std::string_view ${symbol}{${symbol}Bytes, sizeof ${symbol}Bytes};
" PARENT_SCOPE)
endfunction()

embed(cover cover_prologue kCoverPrologue)
embed(prepender prepender_prologue kPrependerPrologue)

set(header "// Generated from prologue/sleeve.ps at build time; do not edit.
#pragma once

#include <string_view>

// The cover prologue as the translator writes it.
${cover}
// The prepender's variant: no song-font pairs, no TapeNo, a plain DoubleLine.
${prepender}")
file(WRITE "${OUT_DIR}/prologue_text.h.tmp" "${header}")
file(COPY_FILE "${OUT_DIR}/prologue_text.h.tmp" "${OUT_DIR}/prologue_text.h" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT_DIR}/prologue_text.h.tmp")
