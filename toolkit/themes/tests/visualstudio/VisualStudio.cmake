# The Visual Studio 2005, 2008 and 2010 looks drawn into 32-bit DIBs and read
# back by pixel: the rounded frame over different backgrounds, the 2008 menu
# highlights, the 2010 flat faces, separators and menu-bar items (whose clip
# must not outlive them), and the colour schemes each look dresses for.
# The flat 2012 look (themes 13 to 15): the factory's ids, the palettes
# against the published table, each palette colour probed where it paints,
# split buttons, checked menu cells, grippers, a hooked frame without the
# style archive this program does not carry, and archives good, broken and
# hostile in a module of the test's own. The later looks (themes
# 16, 18, 19, 20): each year's part painters, and the accent the frame and
# the status bar share.
kestro_add_gtest(toolkit_themes_visualstudio_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          visualstudio/VisualStudioThemeTest.cpp
          visualstudio/VisualStudio2012ThemeTest.cpp
          visualstudio/VisualStudioLaterThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
