# The backstage view, its items, painter and page buttons, one program:
# - RibbonBackstageLogicTest.cpp: the menu column's layout, the scroll
#   position's re-anchoring, the keyboard-tip assignment and matching;
# - RibbonBackstageViewTest.cpp: the view over a plain site window (layout,
#   scrolling, Escape in a multi-line edit, a page that refuses to be left,
#   the site's children hidden and given back), the page buttons' tips and
#   clicks, the button's themes by id;
# - RibbonBackstagePopupTest.cpp: the view as the system button opens it in
#   a frame with a ribbon, overlay mode in the flat looks (the test look
#   answering their theme ids); the application menu over the round
#   system button (its overlap, the mouse let through to the button); and
#   the view opened with the system's mouse and driven by keys while the
#   program takes a focused command or the shown tab away.
kestro_add_gtest(toolkit_ribbon_backstage_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonBackstageLogicTest.cpp
          RibbonBackstageViewTest.cpp
          RibbonBackstagePaintTest.cpp
          RibbonBackstagePopupTest.cpp
  LIBS toolkit_ribbon commandbars_test_theme theme_state_coded_resources
  KIND screen)
