# Shared helpers for the project's libraries and tests.

# One precompiled header of Qt for every target: Qt's headers dominate compile time.
function(velora_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtNetwork/QtNetwork>)
endfunction()

function(velora_widgets_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QtCore>
    <QtNetwork/QtNetwork>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>)
endfunction()

function(velora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# add_unit_test(NAME test_x SOURCES a.cpp LIBS VeloraCore [GUI] [KEYRING])
#   GUI      runs with the offscreen platform
#   KEYRING  runs inside a private D-Bus session with an unlocked gnome-keyring
function(add_unit_test)
  cmake_parse_arguments(T "GUI;KEYRING" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} VeloraTestSupport Qt6::Test)
  velora_warnings(${T_NAME})
  target_precompile_headers(${T_NAME} REUSE_FROM velora_test_pch)
  if(T_KEYRING)
    add_test(NAME ${T_NAME}
      COMMAND dbus-run-session -- ${PROJECT_SOURCE_DIR}/scripts/with_keyring.sh $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" "QT_LOGGING_RULES=qt.qpa.*=false" "VELORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()
