# Saving and loading bars and controls: the full layout round trip, links
# and their numbers, temporary controls, older schemas, failed loads that
# leave the bars alone, refused self-links and cycles.
kestro_add_gtest(toolkit_commandbars_persist_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

# The hostile corpus made from the saved full layout: a few hundred cases
# always; the whole seeded set as its own entry, label "corpus" (run it with
# tools/test -L corpus). It replaces the global allocation functions to
# watch allocation sizes, so it is a program of its own.
kestro_add_gtest(toolkit_commandbars_persist_corpus_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistCorpusTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
add_test(NAME toolkit_commandbars_persist_corpus_full
  COMMAND toolkit_commandbars_persist_corpus_tests --gtest_color=no --gtest_also_run_disabled_tests
          --gtest_filter=PersistCorpusFull.*)
set_tests_properties(toolkit_commandbars_persist_corpus_full PROPERTIES
  LABELS corpus TIMEOUT 1800 WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
  FAIL_REGULAR_EXPRESSION "Running 0 tests? from")

# Layouts loaded into a real frame: refused loads compared with the whole
# frame before them, merged places, kinds, lent windows, the control limit,
# and a sample of the seeded corpus of three layouts; the whole corpus as
# its own entry, label "corpus".
kestro_add_gtest(toolkit_commandbars_persist_frame_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPersistFrameTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
add_test(NAME toolkit_commandbars_persist_frame_corpus
  COMMAND toolkit_commandbars_persist_frame_tests --gtest_color=no --gtest_also_run_disabled_tests
          --gtest_filter=PersistFrameCorpusFull.*)
set_tests_properties(toolkit_commandbars_persist_frame_corpus PROPERTIES
  LABELS corpus TIMEOUT 600 WORKING_DIRECTORY "${CMAKE_BINARY_DIR}/bin"
  FAIL_REGULAR_EXPRESSION "Running 0 tests? from")
