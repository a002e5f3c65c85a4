# Looks tests of toolkit/tabs.
# The colour sets' colours and gradients, the appearances' pixels and the
# shared drawing helpers, on memory bitmaps.
kestro_add_gtest(toolkit_tabs_looks_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp TabLooksColorSetTest.cpp TabLooksDrawTest.cpp TabLooksNativeTest.cpp
  LIBS toolkit_tabs
  KIND unit)
