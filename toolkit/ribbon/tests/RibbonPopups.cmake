# The ribbon's tab row and popups, one program:
# - RibbonTabRowTest.cpp: the tab row's focus, keys, selection (with the
#   ribbon's veto) and the popup of a minimised ribbon;
# - RibbonPopupBarsTest.cpp: the tab and group popups, their placement and
#   scrolling, the held scroll button's repeat driven by posted timer
#   messages, bringing a rectangle into view, navigation among controls, a
#   group popup opened by a real click on the folded group's button closing
#   when its group leaves the tab, and closing through that button, which
#   takes its changes back, after groups in front of it came or went.
kestro_add_gtest(toolkit_ribbon_popup_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonTabRowTest.cpp
          RibbonPopupBarsTest.cpp
  LIBS toolkit_ribbon commandbars_test_theme testkit
  KIND screen)
