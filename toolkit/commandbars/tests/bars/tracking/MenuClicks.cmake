# The toolkit's own menus clicked as a user clicks them, in a frame that
# handles none of the toolkit's ids: the bars list (from a dock bar, a tool
# bar and the View menu), the expand popup with a button the bar had no
# room for, its customise list and reset, the expand button of a collapsed
# menu, the maximised child's system menu, the window list with and
# without a tab client, the workspace commands and a field's clipboard
# menu. Real input and the foreground frame: alone on the display.
kestro_add_gtest(toolkit_commandbars_menu_clicks_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarMenuClicksTest.cpp CommandBarMenuClicksMenus.rc
  LIBS toolkit_commandbars
  KIND screen)
