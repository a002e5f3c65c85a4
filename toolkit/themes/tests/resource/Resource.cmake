# The bitmap look (theme 5): without a style it is the gradient look; with
# the state-coded style every colour key it reads shows in what it colours
# (state faces, workspace, menu-bar text, the colour table and the values
# the part painters read); malformed values keep their defaults; the
# message bar's style lengths stay within 1 .. 4096; its painters, frame
# painter and the workspace image; its ribbon painter, each drawing read
# back by pixel, and hostile file tab margins held to their range
# (RibbonThemeResourceTest.cpp).
kestro_add_gtest(toolkit_themes_resource_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          resource/ResourceThemeTest.cpp
          resource/RibbonThemeResourceTest.cpp
  LIBS toolkit_themes testkit theme_state_coded_resources kestro::zlib
  KIND unit)
