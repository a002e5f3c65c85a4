# The ribbon's model, in a program linked as Setup is (through Setup's core
# library), so that the start-up list is checked where it matters:
# - RibbonStartupTest.cpp: every class of the list by name, and the command
#   bars' ribbon entry points;
# - RibbonGroupTest.cpp: a group's controls in the bar, visibility, buttons,
#   copying;
# - RibbonTabsTest.cpp: tabs, groups collections, context headers, the two
#   control collections;
# - RibbonPersistTest.cpp: saved tabs and groups, round trips at the schema
#   boundaries, the hostile corpus.
kestro_add_gtest(toolkit_ribbon_model_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonStartupTest.cpp
          RibbonGroupTest.cpp
          RibbonTabsTest.cpp
          RibbonPersistTest.cpp
  LIBS setup_app_core toolkit_ribbon
  KIND unit)
