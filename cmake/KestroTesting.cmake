# Test registration. Every test is a Windows program that ctest runs under Wine
# through the emulator set in the toolchain file.
set(KESTRO_TEST_TIMEOUT 300 CACHE STRING "Per-test timeout in seconds")

# kestro_add_gtest(NAME SOURCES a.cpp ... [LIBS lib ...] [TIMEOUT s] [LABELS l ...] [SCREEN])
# A GoogleTest program with gtest's main, registered as one ctest entry.
# SCREEN: the test judges pixels it reads back from the shared display, so it
# runs alone (another test's topmost window would land in its capture).
function(kestro_add_gtest name)
  cmake_parse_arguments(A "SCREEN" "TIMEOUT" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LIBS} gmock gtest gtest_main)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  _kestro_test_properties(${name} "${A_TIMEOUT}" "${A_LABELS}")
  kestro_gtest_runs_cases(${name})
  if(A_SCREEN)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# kestro_gtest_runs_cases(TEST)
# A GoogleTest entry that ran no case fails (a filter that matches nothing
# would otherwise pass having checked nothing; this GoogleTest has no flag for it).
function(kestro_gtest_runs_cases name)
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests? from")
endfunction()

# kestro_add_wine_test(NAME COMMAND target [args ...] [TIMEOUT s] [LABELS l ...])
# Any Windows program of the build as a test; its exit status decides.
function(kestro_add_wine_test name)
  cmake_parse_arguments(A "" "TIMEOUT" "COMMAND;LABELS" ${ARGN})
  add_test(NAME ${name} COMMAND ${A_COMMAND})
  _kestro_test_properties(${name} "${A_TIMEOUT}" "${A_LABELS}")
endfunction()

function(_kestro_test_properties name timeout labels)
  if(NOT timeout)
    set(timeout ${KESTRO_TEST_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
  if(labels)
    set_tests_properties(${name} PROPERTIES LABELS "${labels}")
  endif()
endfunction()

# kestro_record_system_tools(TEST tool.exe ...)
# The programs the test starts run the recording stand-in that the Wine
# harness put into the prefix's system folder in place of Wine's own tools
# (tests/standins/README.md): tools/wine-run adds "<tools>=n" to
# WINEDLLOVERRIDES for the test program, and every program it starts inherits
# it. Other tests keep Wine's tools.
function(kestro_record_system_tools name)
  string(REPLACE ";" "," tools "${ARGN}")
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KESTRO_RECORD_TOOLS=${tools}")
endfunction()
