# Measuring is drawing in every look: the command bars' table of control
# types and styles, and combo and edit boxes, measured and drawn by each
# theme on a key colour (sheets left in the scratch folder).
kestro_add_gtest(toolkit_themes_measure_draw_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          startup/ThemesMeasureDrawTest.cpp
  LIBS toolkit_themes commandbars_measure_draw testkit theme_product_resources
  KIND unit)
