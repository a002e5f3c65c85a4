# The ribbon bar in a frame, one program:
# - RibbonBarInputTest.cpp: posted mouse and system keys (double-click
#   minimising, Alt, mnemonics, the quick-access digits), the wheel and F10
#   while tracking, a site's veto of a tab change, a composited frame's
#   caption buttons through a stand-in DwmDefWindowProc, the tip of a
#   control in a folded group, the application menu's hit test in
#   context-help mode;
# - RibbonQuickAccessTest.cpp: the quick-access menus and commands, the
#   overflow popup, the numbered tips;
# - RibbonBarPersistTest.cpp: the bar's saved keys at the schema boundaries
#   and damaged copies of a saved ribbon;
# - RibbonBarDrawTest.cpp: the bar drawn through a logging ribbon painter,
#   the backstage view's hold on the controls.
kestro_add_gtest(toolkit_ribbon_bar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonBarInputTest.cpp
          RibbonQuickAccessTest.cpp
          RibbonBarPersistTest.cpp
          RibbonBarDrawTest.cpp
  LIBS toolkit_ribbon testkit
  KIND screen)
