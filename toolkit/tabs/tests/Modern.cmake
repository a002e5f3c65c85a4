# The modern tab looks: colour-set values with and without a theme INI of
# the program's own, the factories, the appearances' geometry and pixels.
# The theme store is process-wide; each test loads and unloads its theme.
kestro_add_gtest(toolkit_tabs_modern_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabModernColorSetTest.cpp TabModernAppearanceTest.cpp TabModernTheme.rc
  LIBS toolkit_tabs testkit
  KIND unit)
