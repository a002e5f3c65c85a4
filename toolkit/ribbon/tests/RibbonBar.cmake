# The ribbon bar in a frame, one program:
# - RibbonBarInputTest.cpp: posted mouse and system keys (double-click
#   minimising, Alt, mnemonics, the quick-access digits), the wheel and F10
#   while tracking, a site's veto of a tab change, a composited frame's
#   caption buttons through a stand-in DwmDefWindowProc;
# - RibbonQuickAccessTest.cpp: the quick-access menus and commands, the
#   overflow popup, the numbered tips;
# - RibbonBarPersistTest.cpp: the bar's saved keys at the schema boundaries
#   and damaged copies of a saved ribbon.
kestro_add_gtest(toolkit_ribbon_bar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonBarInputTest.cpp
          RibbonQuickAccessTest.cpp
          RibbonBarPersistTest.cpp
  LIBS toolkit_ribbon testkit
  KIND unit)
