# The Visual Studio 2005, 2008 and 2010 looks drawn into 32-bit DIBs and read
# back by pixel: the rounded frame over different backgrounds, the 2008 menu
# highlights, the 2010 flat faces, separators and menu-bar items (whose clip
# must not outlive them), and the colour schemes each look dresses for.
kestro_add_gtest(toolkit_themes_visualstudio_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          VisualStudioThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
