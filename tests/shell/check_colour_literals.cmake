# Fails when a colour is written as a value outside the theme: a view asks
# the theme for a role, and printed documents keep theirs in the theme's
# document palette.
cmake_minimum_required(VERSION 3.16)

file(GLOB_RECURSE _sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(_found "")
foreach(_file IN LISTS _sources)
  file(RELATIVE_PATH _relative "${SOURCE_DIR}" "${_file}")
  if(_relative MATCHES "^shell/app_theme")
    continue()
  endif()
  # A hex colour in a sheet, a QColor built from numbers (also as a named
  # constant: QColor kGrey(0x6B7280)) and an rgb()/rgba() of numbers.
  file(STRINGS "${_file}" _lines REGEX "#[0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]|QColor( +[A-Za-z_][A-Za-z_0-9]*)? *[({] *(0x|[0-9])|rgba?\\( *[0-9]")
  if(_lines)
    list(APPEND _found "src/${_relative}")
  endif()
endforeach()
if(_found)
  list(JOIN _found "\n  " _report)
  message(FATAL_ERROR "Colours written as values outside the theme, in:\n  ${_report}")
endif()
