# Paint tests of toolkit/tabs.
# Layouts, row filling, registration, captions and painting order of the
# tab paint manager, on test hosts and a recording appearance.
kestro_add_gtest(toolkit_tabs_paint_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabPaintLayoutTest.cpp TabPaintRowFillTest.cpp TabPaintRegistrationTest.cpp TabPaintTextTest.cpp
          TabPaintOrderTest.cpp
  LIBS toolkit_tabs
  KIND unit)
