# The application menu and its recent files, one program
# (RibbonAppMenuTest.cpp): borders, foot buttons, the system button's double
# click, the number column, the file items and pins, titles of any length
# and a hostile profile. The markup library draws the pin glyphs.
kestro_add_gtest(toolkit_ribbon_appmenu_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonAppMenuTest.cpp
  LIBS toolkit_ribbon toolkit_markup_elements toolkit_markup commandbars_test_theme testkit
  KIND unit)
