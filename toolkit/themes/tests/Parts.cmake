# The status-bar and message-bar painters of the Office XP, Office 2003 and
# Visual Studio 2010 families: owner, base, registration by name, and their
# drawing equal to their base's.
kestro_add_gtest(toolkit_themes_parts_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ThemesPartsTest.cpp
          ThemesScrollPartsTest.cpp
          ThemesProgressGalleryPartsTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
