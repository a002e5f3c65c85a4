# The tool bar: overflow behind the expand button and its popup, the
# uncommitted vertical layout, the floating bar's hide button and placement,
# reset and the merge of saved state with scripted answers.
# The mouse-activation case sets the foreground and judges the focus: a
# display of its own, so that no other test's window takes either.
kestro_add_gtest(toolkit_commandbars_toolbar_bar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarToolBarBarTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
