# The classic appearances: geometry per appearance, the shapes' pixels, the
# image-drawn tabs with a theme module built by the test.
kestro_add_gtest(toolkit_tabs_classic_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabClassicGeometryTest.cpp TabClassicShapeTest.cpp TabClassicImageTest.cpp
  LIBS toolkit_tabs testkit
  KIND unit)
