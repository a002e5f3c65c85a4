# The dialog bar: layouts, caption controls and menu, the hosted window,
# sizing borders, the free resize and its minimum, focus inside the bar.
kestro_add_gtest(toolkit_commandbars_dialogbar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarDialogBarTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
