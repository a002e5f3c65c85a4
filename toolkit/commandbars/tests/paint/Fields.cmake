# The field controls (edit, combo box, check box, radio button) measured and
# drawn by the paint manager's base, the bar decorations, the keyboard tip
# and the drawing primitives, read back by pixel.
kestro_add_gtest(toolkit_commandbars_fields_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsFieldsTest.cpp CommandBarsDecorationsTest.cpp CommandBarsPrimitivesTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND unit)
