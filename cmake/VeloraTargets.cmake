# Shared helpers for the project's libraries and tests.

# No precompiled header: loading one of Qt's modules (a few hundred megabytes)
# took longer than parsing the few headers a file includes. The libraries are
# unity builds instead (velora_library), which parse those headers once per
# batch of files.

# A library compiles its files in batches of VELORA_UNITY_BATCH, each batch
# one translation unit: the Qt headers, most of a file's compile time, are
# parsed once a batch. Names private to a file (an anonymous namespace, a
# static function) therefore must not repeat within a library.
# -DVELORA_UNITY_BATCH=1 compiles file by file, to find a file that leans on
# an include of its neighbour.
set(VELORA_UNITY_BATCH 12 CACHE STRING "Files a library compiles as one translation unit")
function(velora_unity target)
  if(VELORA_UNITY_BATCH GREATER 1)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${VELORA_UNITY_BATCH})
  endif()
endfunction()

# VELORA_WERROR (on in the test build, scripts/test.sh) turns a warning in our
# own sources into an error; Qt's and the system's headers are included as
# system headers, so their warnings never reach it.
function(velora_warnings target)
  # GCC's maybe-uninitialized guesses from what it inlined, and a unity batch
  # inlines across files: it flagged a swap of a record of std::optional
  # members that is initialised. A use it can prove (-Wuninitialized) still
  # warns. Clang has no such guess, and names the flag an unknown option.
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-unused-parameter)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wno-maybe-uninitialized)
  endif()
  if(VELORA_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# The test programs (tests, benchmarks, screenshot scenes) share one
# precompiled header, tests/testsupport/test_pch.h: the standard library and
# Qt's headers were most of each program's compile, and are parsed once
# instead (a test's file compiles in about half the time). A precompiled
# header is used only where the macros it saw are the same, so every test
# program gets the same test-data folder macro: QFINDTESTDATA still finds a
# file beside the test's source. Without it (-DVELORA_TEST_PCH=OFF) the shared
# waits are included ahead of each file instead.
option(VELORA_TEST_PCH "Test programs reuse one precompiled header" ON)
function(velora_test_flags target)
  set_target_properties(${target} PROPERTIES QT_TESTCASE_BUILDDIR ${CMAKE_BINARY_DIR})
  target_compile_options(${target} PRIVATE -UQT_TESTCASE_SOURCEDIR)
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    # ccache caches a compile that uses a precompiled header only when told
    # that its macros and time macros are checked by the compiler itself.
    set_target_properties(${target} PROPERTIES CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND};-E;env;CCACHE_SLOPPINESS=pch_defines,time_macros;${CMAKE_CXX_COMPILER_LAUNCHER}")
  endif()
endfunction()
function(velora_test_program target)
  velora_test_flags(${target})
  if(VELORA_TEST_PCH)
    target_precompile_headers(${target} REUSE_FROM VeloraTestPch)
  else()
    target_compile_options(${target} PRIVATE "SHELL:-include ${PROJECT_SOURCE_DIR}/tests/testsupport/test_wait.h")
  endif()
endfunction()

# velora_test_home(test)
#   Gives a test program a home folder of its own. Qt's test mode keeps its
#   settings and saved files under the home folder, so two test programs that
#   CTest runs at once would otherwise share one preferences file and see each
#   other's drafts and settings.
function(velora_test_home test)
  set(home ${CMAKE_BINARY_DIR}/test-homes/${test})
  file(MAKE_DIRECTORY ${home})
  set_property(TEST ${test} APPEND PROPERTY ENVIRONMENT "HOME=${home}")
endfunction()

# add_unit_test(NAME test_x SOURCES a.cpp LIBS VeloraCore [GUI] [KEYRING])
#   GUI      runs with the offscreen platform
#   KEYRING  runs inside a private D-Bus session with an unlocked gnome-keyring
function(add_unit_test)
  cmake_parse_arguments(T "GUI;KEYRING" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} VeloraTestSupport Qt6::Test)
  velora_warnings(${T_NAME})
  velora_test_program(${T_NAME})
  list(LENGTH T_SOURCES count)
  get_filename_component(stem "${T_SOURCES}" NAME_WE)
  if(count EQUAL 1 AND stem MATCHES "^test_")
    # A test is one file that includes its own moc output. moc makes it
    # without the include path: it then skips preprocessing Qt's headers,
    # nearly all of AUTOMOC's time for a test, and writes the same output.
    set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${T_NAME}_moc)
    get_filename_component(source "${T_SOURCES}" ABSOLUTE)
    add_custom_command(OUTPUT ${moc_dir}/${stem}.moc
      COMMAND ${CMAKE_COMMAND} -E make_directory ${moc_dir}
      COMMAND Qt6::moc ${source} -o ${moc_dir}/${stem}.moc
      DEPENDS ${source} Qt6::moc VERBATIM)
    target_sources(${T_NAME} PRIVATE ${moc_dir}/${stem}.moc)
    target_include_directories(${T_NAME} PRIVATE ${moc_dir})
    set_target_properties(${T_NAME} PROPERTIES AUTOMOC OFF)
  endif()
  if(T_KEYRING)
    add_test(NAME ${T_NAME}
      COMMAND dbus-run-session -- ${PROJECT_SOURCE_DIR}/scripts/with_keyring.sh $<TARGET_FILE:${T_NAME}>)
  else()
    add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  endif()
  set(env "QT_QPA_PLATFORM=offscreen" "QT_LOGGING_RULES=qt.qpa.*=false" "VELORA_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  set_tests_properties(${T_NAME} PROPERTIES ENVIRONMENT "${env}" TIMEOUT 300)
  velora_test_home(${T_NAME})
endfunction()

# velora_library(NAME VeloraShell LIBS VeloraCore Qt6::Widgets
#                [FOLDERS data figures] [EXCLUDE data figures])
#   A static library of every .h/.cpp file in the calling directory (and its
#   sub-folders), so parallel work on one subsystem never edits a shared list.
#   A subsystem with two libraries names the sub-folders of one (FOLDERS) and
#   leaves them out of the other (EXCLUDE).
function(velora_library)
  cmake_parse_arguments(L "" "NAME" "LIBS;DEFINES;INCLUDES;FOLDERS;EXCLUDE" ${ARGN})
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
  velora_unity(${L_NAME})
  velora_moc_headers(${L_NAME} ${headers})
endfunction()

# A library's headers go through moc without the include path, as a test's
# file does: moc then skips Qt's headers, which took nearly all of its time
# (about a second a header against a few milliseconds), and writes the same
# output. Every header is run, so a class that gains Q_OBJECT needs no
# re-configure: a header without one gives an empty file. The outputs compile
# as one translation unit beside the library's batches.
function(velora_moc_headers target)
  set_target_properties(${target} PROPERTIES AUTOMOC OFF)
  set(moc_dir ${CMAKE_CURRENT_BINARY_DIR}/${target}_moc)
  set(outputs)
  set(includes)
  foreach(header ${ARGN})
    file(RELATIVE_PATH rel ${CMAKE_CURRENT_SOURCE_DIR} ${header})
    string(REGEX REPLACE "[/.]" "_" stem "${rel}")
    set(out ${moc_dir}/moc_${stem}.cpp)
    add_custom_command(OUTPUT ${out}
      COMMAND Qt6::moc --no-notes ${header} -o ${out}
      DEPENDS ${header} Qt6::moc VERBATIM)
    list(APPEND outputs ${out})
    string(APPEND includes "#include \"moc_${stem}.cpp\"\n")
  endforeach()
  set(all ${moc_dir}/${target}_mocs.cpp)
  file(CONFIGURE OUTPUT ${all} CONTENT "${includes}")
  set_source_files_properties(${outputs} PROPERTIES HEADER_FILE_ONLY ON)
  set_source_files_properties(${all} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON OBJECT_DEPENDS "${outputs}")
  target_sources(${target} PRIVATE ${outputs} ${all})
endfunction()

# velora_tests_in_dir(LIBS VeloraShell ...)
#   One test executable per test_*.cpp file in the calling directory.
#   Files named test_keyring_*.cpp run against a private gnome-keyring.
function(velora_tests_in_dir)
  cmake_parse_arguments(D "" "" "LIBS;EXTRA_SOURCES" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/test_*.cpp)
  foreach(file ${tests})
    get_filename_component(name ${file} NAME_WE)
    if(name MATCHES "^test_keyring_")
      add_unit_test(NAME ${name} SOURCES ${file} ${D_EXTRA_SOURCES} LIBS ${D_LIBS} KEYRING)
    else()
      add_unit_test(NAME ${name} SOURCES ${file} ${D_EXTRA_SOURCES} LIBS ${D_LIBS})
    endif()
  endforeach()
endfunction()
