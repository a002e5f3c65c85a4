# The flat look drawn into 32-bit DIBs and read back by pixel: highlight
# faces, the raised hot icon, the join of a button and its open menu,
# grippers, separators, bar faces, fields, marks and split buttons.
kestro_add_gtest(toolkit_themes_officexp_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          officexp/OfficeXPThemeTest.cpp
          officexp/OfficeXPThemeControlsTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
