# The Office 2013 look (theme 12) and the native Windows 10 and 11 looks
# (17, 21), and the development looks of 2015 to 2022 (16, 18 to 20) that
# read the same keys: every colour key each reads as a table,
# probed where the key draws without a style, with a generated style giving
# each key its own colour and with a hostile one; the copy into the colour
# table; bar types without a set; the factory's ids; the native looks'
# painters, their shared block and Windows 11's own drawing.
kestro_add_gtest(toolkit_themes_office2013_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          office2013/Office2013ThemeTest.cpp windows10/NativeWindowsThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
