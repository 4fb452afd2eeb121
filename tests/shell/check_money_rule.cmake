# Fails when a field's number is read past the application's one money rule
# (money_input.h, money_field.h): a decimal validator, or a decimal read with
# the client's JSON reader, outside the core's readers and the demo's
# backend. A number that is no typed amount says why, with "own number
# rule:" on its line or the line above, so a new money field cannot slip by
# unnoticed.
cmake_minimum_required(VERSION 3.25)
include("${CMAKE_CURRENT_LIST_DIR}/source_line_scan.cmake")

function(_reads_own_number line out)
  if(line MATCHES "new QDoubleValidator|QDoubleSpinBox *[(*]|parseDoubleText *\\(")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

velora_scan_source_lines("QDoubleValidator|QDoubleSpinBox|parseDoubleText" "own number rule:" _reads_own_number
  "Numbers read past the money rule (use MoneyField / MoneyInput, or say why not)")
