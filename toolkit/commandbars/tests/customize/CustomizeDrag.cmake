# Customising by drag and drop under real mouse and key input: dragging a
# control between bars (move, copy with Ctrl, removal outside every bar,
# cancelling), the drag's cursors and the enter, over and leave steps the
# bars see; bars registering with the drag tracker.
kestro_add_gtest(toolkit_commandbars_customize_drag_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarCustomizeDragTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
