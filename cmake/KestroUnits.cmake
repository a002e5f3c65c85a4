# How the tree's C++ units are compiled. Nearly every unit of ours reads
# windows.h, the common controls and the standard library, and every test
# gtest.h: about 200,000 lines before its own first line, which took half of
# each compile.
#
# Precompiled headers: two headers hold them (cmake/pch/), each compiled
# once, and every C++ target of the tree reuses one of them: the tests' (with
# gtest.h) for a target that links the test framework, the code's for every
# other. The headers hold no header of the tree, so a change of ours never
# rebuilds them. -Winvalid-pch says when a unit cannot use its precompiled
# header (it then still compiles, reading the headers itself): a target whose
# options differ from the precompiled header's is left out here instead.
#
# Unity batches: a target's C++ files compile a few at a time in one unit, so
# that the precompiled header is loaded, the tree's own headers read and
# their inline code generated once a batch instead of once a file. Files of a
# target therefore share one scope: a name defined in one file's anonymous
# namespace must not be defined again in another file of the same target.
# The batches are written here rather than by CMake's UNITY_BUILD, whose
# batch files name every source by its absolute path: ours name them from
# the top of the tree (found through the -I every target has), and the
# precompiled headers are named the same way, so that two clones of the tree
# in different folders compile the same text and share the compiler cache.
#
# Test programs: a test's own code is mostly assertion macros, which took
# most of the compile at full optimisation and debug information. They
# compile at -O1 with line tables and function names only (-g1: enough for a
# stack of a hanging test); the code under test keeps the build's options.
set(KESTRO_TEST_CODE_OPTIONS -O1 -g1)
option(KESTRO_PRECOMPILED_HEADERS "Reuse the precompiled system, library and test-framework headers" ON)
option(KESTRO_UNITY_BUILD "Compile each target's C++ files in batches" ON)
set(KESTRO_UNITY_BATCH 8 CACHE STRING "How many C++ files a unity batch holds")

# Every target defined in DIR and the folders below it.
function(_kestro_targets_below dir out)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    _kestro_targets_below("${sub}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Whether TARGET is ours and compiles C++ with the tree's common options.
function(_kestro_pch_candidate target out)
  set(${out} FALSE PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)$")
    return()
  endif()
  get_target_property(folder ${target} FOLDER)
  get_target_property(source_dir ${target} SOURCE_DIR)
  string(FIND "${source_dir}/" "${PROJECT_SOURCE_DIR}/" at)
  if(folder STREQUAL "third_party" OR NOT at EQUAL 0 OR target MATCHES "^kestro_pch_")
    return()
  endif()
  # Another character set changes what the standard headers' wide literals
  # compile to.
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(options MATCHES "-finput-charset|-fwide-exec-charset|-fexec-charset")
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\.(cpp|cc|cxx)$")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
  endforeach()
endfunction()

# Whether TARGET is a test program or test library (it links the test framework).
function(_kestro_is_test target out)
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(libraries MATCHES "(^|;)(gtest|gtest_main|gmock|gmock_main)(;|$)")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Whether SOURCE (absolute) of TARGET may join a batch: a C++ file of the
# tree with no options of its own.
function(_kestro_unity_eligible target source out)
  set(${out} FALSE PARENT_SCOPE)
  if(NOT source MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  string(FIND "${source}" "${PROJECT_SOURCE_DIR}/" at)
  string(FIND "${source}" "${CMAKE_BINARY_DIR}/" in_build)
  if(NOT at EQUAL 0 OR in_build EQUAL 0)
    return()
  endif()
  foreach(property COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS INCLUDE_DIRECTORIES
                   SKIP_UNITY_BUILD_INCLUSION HEADER_FILE_ONLY GENERATED)
    get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
    if(value)
      return()
    endif()
  endforeach()
  set(${out} TRUE PARENT_SCOPE)
endfunction()

# Replaces TARGET's C++ files by batches of KESTRO_UNITY_BATCH, in the order
# the target lists them.
function(_kestro_unity_batches target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(kept)
  set(batch)
  set(batches)
  foreach(source IN LISTS sources)
    set(path "${source}")
    if(NOT path MATCHES "\\$<")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY "${source_dir}" NORMALIZE)
    endif()
    _kestro_unity_eligible(${target} "${path}" eligible)
    if(NOT eligible)
      list(APPEND kept "${source}")
      continue()
    endif()
    cmake_path(RELATIVE_PATH path BASE_DIRECTORY "${PROJECT_SOURCE_DIR}")
    list(APPEND batch "${path}")
    list(LENGTH batch size)
    if(size EQUAL KESTRO_UNITY_BATCH)
      list(JOIN batch "|" joined)
      list(APPEND batches "${joined}")
      set(batch)
    endif()
  endforeach()
  if(batch)
    list(JOIN batch "|" joined)
    list(APPEND batches "${joined}")
  endif()
  set(index 0)
  set(files)
  foreach(joined IN LISTS batches)
    string(REPLACE "|" ";" members "${joined}")
    set(text "// A unity batch of ${target}, written by cmake/KestroUnits.cmake.\n")
    foreach(member IN LISTS members)
      string(APPEND text "#include \"${member}\"\n")
    endforeach()
    set(file "${binary_dir}/unity/${target}_${index}.cpp")
    # Written only when changed, so that a reconfigure recompiles nothing.
    file(CONFIGURE OUTPUT "${file}" CONTENT "${text}" @ONLY)
    list(APPEND files "${file}")
    math(EXPR index "${index} + 1")
  endforeach()
  set_target_properties(${target} PROPERTIES SOURCES "${kept};${files}")
  target_include_directories(${target} PRIVATE "${PROJECT_SOURCE_DIR}")
  # A batch includes its files as if they were headers, so a type of one
  # file's anonymous namespace used by its test fixture would be reported as
  # a header's fault.
  target_compile_options(${target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
endfunction()

# Called once, at the end of the top-level CMakeLists.txt, when every target exists.
function(kestro_compile_units)
  _kestro_targets_below("${PROJECT_SOURCE_DIR}" all)
  set(targets)
  foreach(target IN LISTS all)
    _kestro_pch_candidate(${target} candidate)
    if(candidate)
      list(APPEND targets ${target})
    endif()
  endforeach()
  set(light_tests FALSE)
  if(CMAKE_BUILD_TYPE MATCHES "^(RelWithDebInfo|Release)$")
    set(light_tests TRUE)
  endif()

  if(KESTRO_PRECOMPILED_HEADERS)
    set(gen "${CMAKE_BINARY_DIR}/pch")
    file(WRITE "${gen}/empty.cpp.in" "// The precompiled headers' own target compiles nothing else.\n")
    configure_file("${gen}/empty.cpp.in" "${gen}/empty.cpp" COPYONLY)
    add_library(kestro_pch_code STATIC "${gen}/empty.cpp")
    # Named from the top of the tree, not by absolute path (see above).
    target_include_directories(kestro_pch_code PRIVATE "${PROJECT_SOURCE_DIR}")
    target_precompile_headers(kestro_pch_code PRIVATE "<cmake/pch/KestroCode.h>")
    add_library(kestro_pch_tests STATIC "${gen}/empty.cpp")
    target_link_libraries(kestro_pch_tests PRIVATE gtest)
    if(light_tests)
      target_compile_options(kestro_pch_tests PRIVATE ${KESTRO_TEST_CODE_OPTIONS})
    endif()
    target_include_directories(kestro_pch_tests PRIVATE "${PROJECT_SOURCE_DIR}")
    target_precompile_headers(kestro_pch_tests PRIVATE "<cmake/pch/KestroTests.h>")
  endif()

  foreach(target IN LISTS targets)
    _kestro_is_test(${target} is_test)
    if(is_test AND light_tests)
      target_compile_options(${target} PRIVATE ${KESTRO_TEST_CODE_OPTIONS})
    endif()
    if(KESTRO_UNITY_BUILD)
      _kestro_unity_batches(${target})
    endif()
    if(NOT KESTRO_PRECOMPILED_HEADERS)
      continue()
    endif()
    # The precompiled headers are C++ only: a C unit reads its headers itself.
    get_target_property(sources ${target} SOURCES)
    get_target_property(source_dir ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(source MATCHES "\\.c$")
        cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
        set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
      endif()
    endforeach()
    if(is_test)
      target_precompile_headers(${target} REUSE_FROM kestro_pch_tests)
    else()
      target_precompile_headers(${target} REUSE_FROM kestro_pch_code)
    endif()
  endforeach()
endfunction()
