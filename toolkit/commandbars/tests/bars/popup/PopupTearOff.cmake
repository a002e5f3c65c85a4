# Tearing a popup off as a floating tool bar and resizing it by its
# gallery's gripper, under real mouse and key input.
kestro_add_gtest(toolkit_commandbars_popup_tearoff_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarPopupTearOffTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
