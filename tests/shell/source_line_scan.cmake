# The walk the line scans of the sources share: every .cpp and .h under
# SOURCE_DIR but the core, which holds the shared pieces the scans point to,
# and the demo, which is a backend and no view. A line that has its reason
# says it with the scan's marker on the line or the line above.
#
#   velora_scan_source_lines(<in_file> <marker> <check> <failure>)
#
# Only files whose text matches <in_file> are read line by line. <check>
# names a function(<line> <out_var>) that sets <out_var> TRUE for a line the
# scan is after. Fails with <failure> and every such line, by file.
function(velora_scan_source_lines in_file marker check failure)
  file(GLOB_RECURSE _sources "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.h")
  set(_found "")
  foreach(_file IN LISTS _sources)
    file(RELATIVE_PATH _relative "${SOURCE_DIR}" "${_file}")
    if(_relative MATCHES "^(core|demo)/")
      continue()
    endif()
    file(READ "${_file}" _text)
    if(NOT _text MATCHES "${in_file}")
      continue()
    endif()
    string(REPLACE ";" "," _text "${_text}")
    string(REPLACE "\n" ";" _lines "${_text}")
    set(_previous "")
    foreach(_line IN LISTS _lines)
      cmake_language(CALL ${check} "${_line}" _offends)
      if(_offends AND NOT _line MATCHES "${marker}" AND NOT _previous MATCHES "${marker}")
        string(STRIP "${_line}" _shown)
        list(APPEND _found "src/${_relative}: ${_shown}")
      endif()
      set(_previous "${_line}")
    endforeach()
  endforeach()
  if(_found)
    list(JOIN _found "\n  " _report)
    message(FATAL_ERROR "${failure}:\n  ${_report}")
  endif()
endfunction()
