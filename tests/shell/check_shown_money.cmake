# Fails when an amount is written into a text past the application's money
# texts (formats.h: fmtMoney, fmtMoneyPaise, fmtAmount; money_input.h:
# MoneyInput::fieldText): a rupee sign followed by a number of the view's own
# making ("₹%1", "₹" + ..., "₹" at the end of a line continued below), a
# QString::number beside a rupee sign, or a rounding of money into a text.
# The core holds the formatters and the demo is a backend; anything else
# that has its reason says it with "own money text:" on its line or the
# line above.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/source_line_scan.cmake")

set(_rupee "(₹|\\\\u20[bB]9)")
function(_writes_own_money line out)
  set(_bad FALSE)
  if(line MATCHES "${_rupee}\"\\)? *(\\+|$)" OR line MATCHES "${_rupee}' *\\+" OR line MATCHES "${_rupee}%[0-9]")
    set(_bad TRUE)
  elseif(line MATCHES "${_rupee}" AND line MATCHES "QString::number|QLocale")
    set(_bad TRUE)
  elseif(line MATCHES "llround" AND line MATCHES "QString|\\.arg\\(|setText|Placeholder|${_rupee}")
    set(_bad TRUE)
  endif()
  set(${out} ${_bad} PARENT_SCOPE)
endfunction()

velora_scan_source_lines("₹|\\\\u20[bB]9|llround" "own money text:" _writes_own_money
  "Amounts written past the money texts (use fmtMoney / fmtMoneyPaise / fmtAmount, or say why not)")
