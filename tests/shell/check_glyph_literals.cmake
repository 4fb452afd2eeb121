# Fails when an icon's codepoint is written outside the one list of glyphs
# (src/core/material_glyphs.h): a view names the glyph it draws, so that each
# glyph is named once and a wrong codepoint is mended in one place.
cmake_minimum_required(VERSION 3.16)

set(_home "src/core/material_glyphs.h")
set(_sources)
foreach(_dir IN ITEMS src app tests bench)
  file(GLOB_RECURSE _found "${ROOT_DIR}/${_dir}/*.cpp" "${ROOT_DIR}/${_dir}/*.h")
  list(APPEND _sources ${_found})
endforeach()
# The icon font's glyphs sit in the private use area, U+E000 to U+F8FF:
# as a number (0xe8b5) or as an escape in a text (\ue8b5, \U0000e8b5).
set(_digit "[0-9A-Fa-f]")
set(_point "([eE]${_digit}|[fF][0-8])${_digit}${_digit}")
set(_pattern "(^|[^0-9A-Za-z_])0[xX]${_point}([^0-9A-Za-z_]|$)|\\\\(u|U0000)${_point}")
set(_found "")
foreach(_file IN LISTS _sources)
  file(RELATIVE_PATH _relative "${ROOT_DIR}" "${_file}")
  if(_relative STREQUAL _home)
    continue()
  endif()
  file(STRINGS "${_file}" _lines REGEX "${_pattern}")
  if(_lines)
    list(APPEND _found "${_relative}")
  endif()
endforeach()
if(_found)
  list(JOIN _found "\n  " _report)
  message(FATAL_ERROR "Glyph codepoints written outside ${_home}, in:\n  ${_report}")
endif()
