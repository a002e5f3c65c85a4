# The modern tab looks: colour-set values with and without a theme INI of
# the program's own, the factories, the appearances' geometry and pixels.
# The theme store is process-wide; each test loads and unloads its theme.
kestro_add_gtest(toolkit_tabs_modern_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabModernColorSetTest.cpp TabModernAppearanceTest.cpp TabModernTheme.rc
  LIBS toolkit_tabs testkit
  KIND unit)

# The flat themes' INIs, linked whole: each theme's tab colours as the
# modern sets read them, against the INI text itself.
kestro_add_gtest(toolkit_tabs_modern_flat_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp TabModernFlatThemeTest.cpp
  LIBS toolkit_tabs theme_flat_resources testkit
  KIND unit)
