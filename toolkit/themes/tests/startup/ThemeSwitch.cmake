# Switching between every theme of the looks library and theme 0, 50 times,
# with a frame's menu bar and tool bars docked and floating: after each
# switch every bar has the layout a fresh frame gets in that theme, after
# the last the process holds as many GDI objects as before the first, and
# once the frame is gone as many as before it was made. The same between
# the bitmap look (theme 5, the product's style loaded) and every other
# look, and among all 22 ids of the theme factory with the frame hooked;
# and a hooked frame with a ribbon among the markup looks, whose ribbon
# painters publish brushes and load parts.
kestro_add_gtest(toolkit_themes_switch_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          startup/ThemesSwitchTest.cpp startup/ThemeSwitchMenus.rc
  LIBS toolkit_themes theme_product_resources
  KIND screen)
