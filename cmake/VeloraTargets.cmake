# Shared helpers for the project's libraries and tests.

# Qt's headers dominate compile time, so they are precompiled; each precompiled
# header weighs a few hundred megabytes, so there are only two, built once and
# reused by every target: one of QtCore and QtNetwork for the libraries without
# widgets, one that adds QtGui and QtWidgets for the others and for the tests.
# Their owners are created by velora_precompiled_headers() before any target.
function(velora_precompiled_headers)
  add_library(velora_pch_core OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
  target_link_libraries(velora_pch_core PRIVATE Qt6::Core Qt6::Network)
  target_compile_options(velora_pch_core PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(velora_pch_core PRIVATE <QtCore/QtCore> <QtNetwork/QtNetwork>)
  add_library(velora_pch_widgets OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch_stub.cpp)
  target_link_libraries(velora_pch_widgets PRIVATE Qt6::Core Qt6::Network Qt6::Gui Qt6::Widgets)
  target_compile_options(velora_pch_widgets PRIVATE -Wall -Wextra -Wno-unused-parameter)
  target_precompile_headers(velora_pch_widgets PRIVATE
    <QtCore/QtCore>
    <QtNetwork/QtNetwork>
    <QtGui/QtGui>
    <QtWidgets/QtWidgets>)
endfunction()

function(velora_pch target)
  target_precompile_headers(${target} REUSE_FROM velora_pch_core)
endfunction()

function(velora_widgets_pch target)
  target_precompile_headers(${target} REUSE_FROM velora_pch_widgets)
endfunction()

function(velora_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
endfunction()

# add_unit_test(NAME test_x SOURCES a.cpp LIBS VeloraCore [GUI] [KEYRING])
#   GUI      runs with the offscreen platform
#   KEYRING  runs inside a private D-Bus session with an unlocked gnome-keyring
function(add_unit_test)
  cmake_parse_arguments(T "GUI;KEYRING" "NAME;PCH" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} VeloraTestSupport Qt6::Test)
  velora_warnings(${T_NAME})
  if(T_PCH)
    target_precompile_headers(${T_NAME} REUSE_FROM ${T_PCH})
  endif()
  if(T_KEYRING)
    add_test(NAME ${T_NAME}
      COMMAND dbus-run-session -- ${PROJECT_SOURCE_DIR}/scripts/with_keyring.sh $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" "QT_LOGGING_RULES=qt.qpa.*=false" "VELORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
endfunction()

# velora_library(NAME VeloraShell LIBS VeloraCore Qt6::Widgets [WIDGETS]
#                [FOLDERS data figures] [EXCLUDE data figures])
#   A static library of every .h/.cpp file in the calling directory (and its
#   sub-folders), so parallel work on one subsystem never edits a shared list.
#   A subsystem with two libraries names the sub-folders of one (FOLDERS) and
#   leaves them out of the other (EXCLUDE).
function(velora_library)
  cmake_parse_arguments(L "WIDGETS" "NAME" "LIBS;DEFINES;INCLUDES;FOLDERS;EXCLUDE" ${ARGN})
  set(patterns)
  if(L_FOLDERS)
    foreach(folder ${L_FOLDERS})
      list(APPEND patterns ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.h)
    endforeach()
  else()
    set(patterns ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  endif()
  file(GLOB_RECURSE files CONFIGURE_DEPENDS ${patterns})
  foreach(folder ${L_EXCLUDE})
    list(FILTER files EXCLUDE REGEX "^${CMAKE_CURRENT_SOURCE_DIR}/${folder}/")
  endforeach()
  set(sources ${files})
  list(FILTER sources EXCLUDE REGEX "/main\\.cpp$")
  list(FILTER sources INCLUDE REGEX "\\.cpp$")
  if(NOT sources)
    # A subsystem whose first files have not landed yet.
    add_library(${L_NAME} INTERFACE)
    target_include_directories(${L_NAME} INTERFACE ${CMAKE_CURRENT_SOURCE_DIR} ${L_INCLUDES})
    target_link_libraries(${L_NAME} INTERFACE ${L_LIBS})
    return()
  endif()
  set(headers ${files})
  list(FILTER headers INCLUDE REGEX "\\.h$")
  add_library(${L_NAME} STATIC ${sources} ${headers})
  target_include_directories(${L_NAME} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR} ${L_INCLUDES})
  target_link_libraries(${L_NAME} PUBLIC ${L_LIBS})
  if(L_DEFINES)
    target_compile_definitions(${L_NAME} PRIVATE ${L_DEFINES})
  endif()
  velora_warnings(${L_NAME})
  if(L_WIDGETS)
    velora_widgets_pch(${L_NAME})
  else()
    velora_pch(${L_NAME})
  endif()
endfunction()

# velora_tests_in_dir(LIBS VeloraShell ...)
#   One test executable per test_*.cpp file in the calling directory.
#   Files named test_keyring_*.cpp run against a private gnome-keyring.
function(velora_tests_in_dir)
  cmake_parse_arguments(D "" "" "LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  # The tests reuse the widgets' precompiled header: QtTest stays out of it,
  # since Qt's test module defines each folder's build path differently.
  set(pch velora_pch_widgets)
  foreach(file ${tests})
    get_filename_component(name ${file} NAME_WE)
    if(name MATCHES "^test_keyring_")
      add_unit_test(NAME ${name} SOURCES ${file} ${D_EXTRA_SOURCES} LIBS ${D_LIBS} PCH ${pch} KEYRING)
    else()
      add_unit_test(NAME ${name} SOURCES ${file} ${D_EXTRA_SOURCES} LIBS ${D_LIBS} PCH ${pch})
    endif()
  endforeach()
endfunction()
