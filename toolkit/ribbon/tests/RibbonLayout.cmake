# The ribbon's layout:
# - layout/RibbonGroupLayoutTest.cpp: a group's records measured, shrunk,
#   widened and placed over stand-in controls (layout/RibbonLayoutFakes.h),
#   and the search over a tab's groups against the plain search;
# - layout/RibbonGroupsCalcTest.cpp: real groups of a ribbon laid out;
# - layout/RibbonBarLayoutTest.cpp: the bar's heights, visibility, caption,
#   context headers, quick-access overflow and the tab row's extras, and the
#   groups area and tab row made of the look's metrics at two font sizes.
kestro_add_gtest(toolkit_ribbon_layout_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          layout/RibbonGroupLayoutTest.cpp
          layout/RibbonGroupsCalcTest.cpp
          layout/RibbonBarLayoutTest.cpp
  LIBS toolkit_ribbon
  KIND unit)
