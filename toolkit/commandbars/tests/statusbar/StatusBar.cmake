# The status bar and the message bar as their painters see them: layout,
# separators, gripper, pane texts and alignment, the "STATUS" style's parts
# and text colour; the message bar's metrics at 96 and 144 DPI, its drawing,
# the Office 2010 variant; the paint manager's part painters for both; a
# markup pane drawn by the real markup engine.
kestro_add_gtest(toolkit_commandbars_statusbar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarStatusBarTest.cpp CommandBarStatusBarMessageTest.cpp
  LIBS toolkit_commandbars testkit toolkit_markup_elements
  KIND unit)
