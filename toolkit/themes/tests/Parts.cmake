# The part painters of the looks: owner, base and registration by name;
# scroll bars, progress, slider and gallery; the status-bar and message-bar
# painters by pixel, their colours from
# generated INI texts and the bitmap look's from a style module the tests
# write (ThemesPartsKit.h), loaded into the process-wide store one at a time.
kestro_add_gtest(toolkit_themes_parts_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ThemesPartsTest.cpp
          ThemesScrollPartsTest.cpp
          ThemesProgressGalleryPartsTest.cpp
          ThemesStatusBarThemesTest.cpp
          ThemesMessageBarThemesTest.cpp
  LIBS toolkit_themes testkit kestro::zlib
  KIND unit)
