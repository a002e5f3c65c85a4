# The menu bar: the frame menu it takes and gives back, the MDI caption
# buttons and system-menu icon of a maximised child, the MDI client's menu
# requests and the control set of each document template, reset; and the
# frame's Alt key under real input. The menu title bar: its icon, title and
# caption buttons, and its caption parts acting as the window's caption.
kestro_add_gtest(toolkit_commandbars_menubar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarMenuBarTest.cpp CommandBarMenuTitleBarTest.cpp CommandBarMenuBarMenus.rc
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

kestro_add_gtest(toolkit_commandbars_menubar_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarMenuBarInputTest.cpp CommandBarMenuBarMenus.rc
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
