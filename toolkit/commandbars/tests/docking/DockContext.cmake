# The dock context under real mouse and key input: dragging tool bars
# between the frame's edges and floating, the double click between docked
# and floating, re-wrapping a floating bar by its edge, Escape, the mouse
# manager's capture count and the gripper's cursor.
kestro_add_gtest(toolkit_commandbars_dock_context_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarDockContextTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
