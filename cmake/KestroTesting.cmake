# Test registration. Every test is a Windows program that ctest runs under Wine
# through the emulator set in the toolchain file.
set(KESTRO_TEST_TIMEOUT 300 CACHE STRING "Time-out in seconds of a test the time-out table does not name")
# A test's time-out is five times its slowest passing run on a loaded machine
# (two cores shared with two busy loops, or three checkouts testing side by
# side; cmake/KestroTestTimeouts.cmake, written by tools/test-timeouts).
# A program still running then is caught in the act by tools/wine-run: it
# writes every stack in the prefix into the test's output and kills the
# program. ctest's own time-out comes this much later, so that the report is
# never cut short.
set(KESTRO_HANG_REPORT_SECONDS 240)
include("${CMAKE_CURRENT_LIST_DIR}/KestroTestTimeouts.cmake")

# Every test has one kind, its ctest label (tools/test --fast runs "unit" only):
#   unit     in-process: no program is started
#   program  starts a program of the build (a probe, a stand-in, itself for a death test)
#   e2e      Setup or Uninstall end to end
#   screen   judges pixels or focus, so it runs on a display and prefix of its
#            own (another test's topmost window would land in its capture):
#            tools/wine-run gives it the display ctest allotted it
set(KESTRO_TEST_KINDS unit program e2e screen)

# -DKESTRO_QUARANTINE_HEAP=ON: tests/testkit/QuarantineHeap.cpp joins every
# test program that does not replace operator new itself.
option(KESTRO_QUARANTINE_HEAP "Test programs keep freed blocks and report writes into them" OFF)

function(_kestro_link_quarantine name)
  foreach(source IN LISTS ARGN)
    get_filename_component(path "${source}" ABSOLUTE BASE_DIR "${CMAKE_CURRENT_SOURCE_DIR}")
    file(STRINGS "${path}" own REGEX "^void\\* operator new\\(|CorpusAllocationWatch\\.h")
    if(own)
      return()
    endif()
  endforeach()
  target_link_libraries(${name} PRIVATE testkit_quarantine_heap)
endfunction()

# kestro_add_gtest(NAME SOURCES a.cpp ... KIND kind [LIBS lib ...] [TIMEOUT s])
# A GoogleTest program with gtest's main, registered as one ctest entry.
function(kestro_add_gtest name)
  cmake_parse_arguments(A "" "TIMEOUT;KIND" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${A_SOURCES})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE ${A_LIBS} gmock gtest gtest_main testkit_crash_report)
  if(KESTRO_QUARANTINE_HEAP)
    _kestro_link_quarantine(${name} ${A_SOURCES})
  endif()
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  _kestro_keep_debug_info_aside(${name})
  _kestro_test_properties(${name} "${A_TIMEOUT}")
  kestro_test_kind(${name} "${A_KIND}")
  kestro_gtest_runs_cases(${name})
endfunction()

# A test program's debug information moves into bin/debug/NAME.exe.debug,
# with no link to it in the program: Wine's debugger fails on the debug
# information of our larger programs (it faults while reading it and prints
# no stack at all), and reads a stack well without it. tools/wine-run's
# report of a hanging test gives each frame of such a program its function
# and line from that file.
function(_kestro_keep_debug_info_aside name)
  file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/bin/debug")
  # KESTRO_OBJCOPY: cmake/KestroPrograms.cmake, which splits the programs' own.
  add_custom_command(TARGET ${name} POST_BUILD
    COMMAND "${KESTRO_OBJCOPY}" --only-keep-debug "$<TARGET_FILE:${name}>"
            "${CMAKE_BINARY_DIR}/bin/debug/$<TARGET_FILE_NAME:${name}>.debug"
    COMMAND "${KESTRO_OBJCOPY}" --strip-debug "$<TARGET_FILE:${name}>"
    VERBATIM)
endfunction()

# kestro_gtest_runs_cases(TEST)
# A GoogleTest entry that ran no case fails (a filter that matches nothing
# would otherwise pass having checked nothing; this GoogleTest has no flag for it).
function(kestro_gtest_runs_cases name)
  set_tests_properties(${name} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests? from")
endfunction()

# kestro_add_wine_test(NAME COMMAND target [args ...] KIND kind [TIMEOUT s])
# Any Windows program of the build as a test; its exit status decides.
function(kestro_add_wine_test name)
  cmake_parse_arguments(A "" "TIMEOUT;KIND" "COMMAND" ${ARGN})
  add_test(NAME ${name} COMMAND ${A_COMMAND})
  _kestro_test_properties(${name} "${A_TIMEOUT}")
  kestro_test_kind(${name} "${A_KIND}")
endfunction()

# kestro_test_kind(TEST kind): the label; a screen test takes one of ctest's
# "display" resources (tools/test says how many there are) and tells
# tools/wine-run to run it on that display. Every
# test names its kind once, after its TIMEOUT is set, so the time-out table
# is applied here too.
function(kestro_test_kind name kind)
  if(NOT kind IN_LIST KESTRO_TEST_KINDS)
    message(FATAL_ERROR "test ${name}: KIND must be one of ${KESTRO_TEST_KINDS}, not '${kind}'")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS ${kind})
  _kestro_test_timeout(${name})
  if(kind STREQUAL "screen")
    set_tests_properties(${name} PROPERTIES RESOURCE_GROUPS "display:1")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KESTRO_SCREEN_TEST=1")
  endif()
  # The end-to-end tests start dozens of programs each: Wine reports a program
  # that fails to start or load (tools/wine-run), which leaves no other trace.
  if(kind STREQUAL "e2e")
    set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KESTRO_WINE_ERRORS=err+virtual,err+process,err+module")
  endif()
endfunction()

# The table's time-out, else the one the test was given, else the default:
# tools/wine-run's watchdog fires at it, ctest's only after the report.
function(_kestro_test_timeout name)
  if(DEFINED KESTRO_TIMEOUT_${name})
    set(timeout ${KESTRO_TIMEOUT_${name}})
  else()
    get_test_property(${name} TIMEOUT timeout)
    if(NOT timeout)
      set(timeout ${KESTRO_TEST_TIMEOUT})
    endif()
  endif()
  math(EXPR ctest_timeout "${timeout} + ${KESTRO_HANG_REPORT_SECONDS}")
  set_tests_properties(${name} PROPERTIES TIMEOUT ${ctest_timeout})
  set_property(TEST ${name} APPEND PROPERTY ENVIRONMENT "KESTRO_TEST_TIMEOUT=${timeout}")
endfunction()

function(_kestro_test_properties name timeout)
  if(NOT timeout)
    set(timeout ${KESTRO_TEST_TIMEOUT})
  endif()
  set_tests_properties(${name} PROPERTIES
    TIMEOUT ${timeout}
    WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin")
endfunction()

# What tests share in the prefix, as ctest resource locks: a test that
# touches one takes its lock, so that no two such tests run at once.
#   kestro_registry_tavro       HKLM/HKCU SOFTWARE\TAVRO (the family's keys)
#   kestro_registry_handle_quota  the GDI and USER handle quotas under HKLM
#   kestro_setup_mutex          Setup's single-instance mutex
#   kestro_installer_policy     the Windows Installer policy (AlwaysInstallElevated)
#   kestro_runtime_work_folder  the folder Setup unpacks the runtime installers into
#   kestro_registry_appcompat   HKCU ...\AppCompatFlags\Layers (the DISABLETHEMES layer)
#   kestro_user_locale          HKCU Control Panel\International, which Wine rewrites
#                               when a program starts under another LC_ALL
set(KESTRO_TEST_LOCKS
  kestro_registry_tavro kestro_registry_handle_quota kestro_setup_mutex
  kestro_installer_policy kestro_runtime_work_folder)
list(APPEND KESTRO_TEST_LOCKS kestro_registry_appcompat kestro_user_locale)

# kestro_test_locks(TEST lock ...): the test takes these locks; a name not
# declared above fails the configure (a typo would silently drop the lock).
function(kestro_test_locks name)
  foreach(lock IN LISTS ARGN)
    if(NOT lock IN_LIST KESTRO_TEST_LOCKS)
      message(FATAL_ERROR "test ${name}: unknown resource lock '${lock}' (declared: ${KESTRO_TEST_LOCKS})")
    endif()
  endforeach()
  set_property(TEST ${name} APPEND PROPERTY RESOURCE_LOCK ${ARGN})
endfunction()

# kestro_check_concern_files([RECURSE] LISTED file.cmake ...)
# A test folder whose tests are split into one *.cmake file per concern lists
# them (paths relative to the folder) and includes what it lists: a listed
# file that is missing stops the configuration at its include, and this stops
# it at a concern file in the folder (and, with RECURSE, in its sub-folders)
# that the list forgets, where a search would drop its tests without a word.
function(kestro_check_concern_files)
  cmake_parse_arguments(PARSE_ARGV 0 arg "RECURSE" "" "LISTED")
  if(arg_RECURSE)
    file(GLOB_RECURSE present RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  else()
    file(GLOB present RELATIVE "${CMAKE_CURRENT_SOURCE_DIR}" "${CMAKE_CURRENT_SOURCE_DIR}/*.cmake")
  endif()
  foreach(file IN LISTS present)
    if(NOT file IN_LIST arg_LISTED)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${file} is not in the folder's list of concerns")
    endif()
  endforeach()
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
