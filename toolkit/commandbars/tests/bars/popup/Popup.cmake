# The popup bar: placement on monitors given through the monitor seam,
# scrolling by its arrows, the opening animation kind.
kestro_add_gtest(toolkit_commandbars_popup_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPopupPlacementTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND unit)

# Opening a popup bar's window, and collapsed menus expanding.
kestro_add_gtest(toolkit_commandbars_popup_open_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPopupOpenTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
