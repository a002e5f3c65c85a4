# The flat looks' colour sets and the Modern UI look: every state set's keys
# and defaults, read from each generated flat INI and from values that are
# no colour; the development palettes by index; the Modern UI look's markup
# context, created with the look and cleared when it goes, and the options
# its RefreshMetrics turns off.
kestro_add_gtest(toolkit_themes_modern_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ModernColorSetsTest.cpp
  LIBS toolkit_themes toolkit_markup_elements toolkit_markup theme_flat_resources
  KIND unit)
