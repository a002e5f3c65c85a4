# Controls tests of toolkit/commandbars.
# The control: texts and prompts from a string table, states, styles, copy
# and compare, execution into the site, the press and customise resize
# loops driven by posted input on a real bar window, the resize cursor; the
# actions and the sorted actions list.
kestro_add_gtest(toolkit_commandbars_control_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarControlTest.cpp CommandBarControlExecuteTest.cpp CommandBarControlLoopTest.cpp
          CommandBarActionTest.cpp CommandBarControlStrings.rc
  LIBS toolkit_commandbars testkit
  KIND unit)
