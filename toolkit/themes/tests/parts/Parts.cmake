# The part painters of the looks: owner, base and registration by name;
# scroll bars, progress, slider and gallery; the status-bar and message-bar
# painters by pixel, their colours from
# generated INI texts and the bitmap look's from a style module the tests
# write (ThemesPartsKit.h), loaded into the process-wide store one at a time;
# the status bars' text read on its face in every look, under an accent and
# with each generated flat style (linked in: theme_flat_resources).
kestro_add_gtest(toolkit_themes_parts_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          parts/ThemesPartsTest.cpp
          parts/ThemesScrollPartsTest.cpp
          parts/ThemesProgressGalleryPartsTest.cpp
          parts/ThemesStatusBarThemesTest.cpp
          parts/ThemesStatusBarTextTest.cpp
          parts/ThemesMessageBarThemesTest.cpp
  LIBS toolkit_themes testkit kestro::zlib theme_flat_resources
  KIND unit)
