# The dialog bar: layouts, caption controls and menu, the hosted window,
# sizing borders, the free resize and its minimum, focus inside the bar.
kestro_add_gtest(toolkit_commandbars_dialogbar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarDialogBarTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

# The dialog bar under real mouse input and keyboard focus: borders dragged
# down to the minimum size, the caption active while the focus is inside.
kestro_add_gtest(toolkit_commandbars_dialogbar_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarDialogBarInputTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
