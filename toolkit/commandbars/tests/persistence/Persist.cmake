# Saving and loading bars and controls: the full layout round trip, links
# and their numbers, temporary controls, older schemas, failed loads that
# leave the bars alone, refused self-links and cycles.
kestro_add_gtest(toolkit_commandbars_persist_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

# A program's whole seeded corpus (its disabled suite SUITE) as a ctest
# entry of its own, label "corpus" (tools/test -L corpus).
function(kestro_persist_corpus_entry NAME PROGRAM SUITE TIMEOUT)
  add_test(NAME ${NAME}
    COMMAND ${PROGRAM} --gtest_color=no --gtest_also_run_disabled_tests --gtest_filter=${SUITE}.*)
  set_tests_properties(${NAME} PROPERTIES
    LABELS corpus TIMEOUT ${TIMEOUT} WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
    FAIL_REGULAR_EXPRESSION "Running 0 tests? from")
endfunction()

# The hostile corpus made from the saved full layout: a few hundred cases
# always; the whole seeded set as its own entry, label "corpus" (run it with
# tools/test -L corpus). It replaces the global allocation functions to
# watch allocation sizes, so it is a program of its own.
kestro_add_gtest(toolkit_commandbars_persist_corpus_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistCorpusTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
kestro_persist_corpus_entry(toolkit_commandbars_persist_corpus_full toolkit_commandbars_persist_corpus_tests
  PersistCorpusFull 1800)

# Layouts loaded into a real frame: refused loads compared with the whole
# frame before them, merged places, kinds, lent windows, the control limit,
# and a sample of the seeded corpus of three layouts; the whole corpus as
# its own entry, label "corpus".
kestro_add_gtest(toolkit_commandbars_persist_frame_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistFrameTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
kestro_persist_corpus_entry(toolkit_commandbars_persist_frame_corpus toolkit_commandbars_persist_frame_tests
  PersistFrameCorpusFull 600)
