# The visual-style look (theme 3) drawn into 32-bit DIBs: tool-bar faces
# equal to the style's own parts, one rebar background across bars docked at
# the top, the default look's drawing when the program is not themed, and
# the menu colours that follow the system's version and flat-menu setting.
kestro_add_gtest(toolkit_themes_nativexp_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          nativexp/NativeXPThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
