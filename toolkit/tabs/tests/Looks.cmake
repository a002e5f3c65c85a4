# Looks tests of toolkit/tabs.
# The colour sets' colours and gradients, the appearances' pixels and the
# shared drawing helpers, on memory bitmaps.
kestro_add_gtest(toolkit_tabs_looks_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp TabLooksColorSetTest.cpp TabLooksDrawTest.cpp TabLooksNativeTest.cpp
  LIBS toolkit_tabs
  KIND unit)
# The Office 2007 and Access sets over a loaded resource theme (the
# state-coded twin, and an INI of this program's own without the button
# image); the theme store is process-wide, so they run in a program apart.
kestro_add_gtest(toolkit_tabs_looks_theme_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp TabLooksThemeTest.cpp TabLooksNoImage.rc
  LIBS toolkit_tabs theme_state_coded_resources
  KIND unit)
