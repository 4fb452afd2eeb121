# Fails when an amount is written into a text past the application's money
# texts (formats.h: fmtMoney, fmtMoneyPaise, fmtAmount; money_input.h:
# MoneyInput::fieldText): a rupee sign followed by a number of the view's own
# making ("₹%1", "₹" + ..., "₹" at the end of a line continued below), a
# QString::number beside a rupee sign, or a rounding of money into a text.
# The core holds the formatters and the demo is a backend; anything else
# that has its reason says it with "own money text:" on its line or the
# line above.
cmake_minimum_required(VERSION 3.16)

file(GLOB_RECURSE _sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
set(_rupee "(₹|\\\\u20[bB]9)")
set(_found "")
foreach(_file IN LISTS _sources)
  file(RELATIVE_PATH _relative "${SOURCE_DIR}" "${_file}")
  if(_relative MATCHES "^(core|demo)/")
    continue()
  endif()
  file(READ "${_file}" _text)
  if(NOT _text MATCHES "₹|\\\\u20[bB]9|llround")
    continue()
  endif()
  string(REPLACE ";" "," _text "${_text}")
  string(REPLACE "\n" ";" _lines "${_text}")
  set(_previous "")
  foreach(_line IN LISTS _lines)
    set(_bad FALSE)
    if(_line MATCHES "${_rupee}\"\\)? *(\\+|$)" OR _line MATCHES "${_rupee}' *\\+" OR _line MATCHES "${_rupee}%[0-9]")
      set(_bad TRUE)
    elseif(_line MATCHES "${_rupee}" AND _line MATCHES "QString::number|QLocale")
      set(_bad TRUE)
    elseif(_line MATCHES "llround" AND _line MATCHES "QString|\\.arg\\(|setText|Placeholder|${_rupee}")
      set(_bad TRUE)
    endif()
    if(_bad AND NOT _line MATCHES "own money text:" AND NOT _previous MATCHES "own money text:")
      string(STRIP "${_line}" _shown)
      list(APPEND _found "src/${_relative}: ${_shown}")
    endif()
    set(_previous "${_line}")
  endforeach()
endforeach()
if(_found)
  list(JOIN _found "\n  " _report)
  message(FATAL_ERROR "Amounts written past the money texts (use fmtMoney / fmtMoneyPaise / fmtAmount, or say why not):\n  ${_report}")
endif()
