# The Office 2013 look (theme 12): every colour key it reads as a table,
# probed where the key draws without a style, with a generated style giving
# each key its own colour and with a hostile one; the copy into the colour
# table; bar types without a set; the factory's ids.
kestro_add_gtest(toolkit_themes_office2013_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          Office2013ThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
