# Fails when a field's number is read past the application's one money rule
# (money_input.h, money_field.h): a decimal validator, or a decimal read with
# the client's JSON reader, outside the core's readers and the demo's
# backend. A number that is no typed amount says why, with "own number
# rule:" on its line or the line above, so a new money field cannot slip by
# unnoticed.
cmake_minimum_required(VERSION 3.16)

file(GLOB_RECURSE _sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(_found "")
foreach(_file IN LISTS _sources)
  file(RELATIVE_PATH _relative "${SOURCE_DIR}" "${_file}")
  if(_relative MATCHES "^(core|demo)/")
    continue()
  endif()
  file(READ "${_file}" _text)
  if(NOT _text MATCHES "QDoubleValidator|QDoubleSpinBox|parseDoubleText")
    continue()
  endif()
  string(REPLACE ";" "," _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_previous "")
  foreach(_line IN LISTS _lines)
    if(_line MATCHES "new QDoubleValidator|QDoubleSpinBox *[(*]|parseDoubleText *\\("
       AND NOT _line MATCHES "own number rule:" AND NOT _previous MATCHES "own number rule:")
      string(STRIP "${_line}" _shown)
      list(APPEND _found "src/${_relative}: ${_shown}")
    endif()
    set(_previous "${_line}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _report)
  message(FATAL_ERROR "Numbers read past the money rule (use MoneyField / MoneyInput, or say why not):\n  ${_report}")
endif()
