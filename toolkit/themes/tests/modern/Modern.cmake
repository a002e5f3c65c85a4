# The flat looks' colour sets and the Modern UI look: every state set's keys
# and defaults, read from each generated flat INI and from values that are
# no colour; the development palettes by index; the Modern UI look's markup
# context, created with the look and cleared when it goes, and the options
# its RefreshMetrics turns off; the Office 2007 system look (theme 11) as
# the factory makes it, its frame and ribbon painter made once and owned,
# its markup context cleared when it goes, and a hooked frame drawn without
# its style archive; the theme factory: every id from -1 to 23 makes
# exactly the look its entry names.
kestro_add_gtest(toolkit_themes_modern_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          modern/ModernColorSetsTest.cpp office2007/Office2007SystemThemeTest.cpp startup/ThemesFactoryTest.cpp
  LIBS toolkit_themes toolkit_markup_elements toolkit_markup theme_flat_resources
  KIND unit)
