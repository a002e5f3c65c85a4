# The ribbon's bitmap look (theme 6) with the state-coded style: the image
# and state each split-button part, menu row, check box and switch takes,
# the keys it reads, the factory entry, and the text colour of the
# quick-access toolbar on the glass caption.
kestro_add_gtest(toolkit_themes_ribbon_look_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ribbon/RibbonLookThemeTest.cpp
  LIBS toolkit_themes testkit theme_state_coded_resources kestro::zlib
  KIND unit)
