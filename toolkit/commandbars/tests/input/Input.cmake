# Input tests of toolkit/commandbars: the hook manager (subclassing, the
# order clients are asked, leaving beside other subclassers, thread hooks
# under real input) and the mouse and keyboard managers (clicks outside, Alt,
# activation, keys to keyboard clients, characters against keys); the input
# script the bars' mouse tests play their steps with (a step that comes while
# the thread still handles a move, one that never comes, a click).
kestro_add_gtest(toolkit_commandbars_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarHookManagerTest.cpp CommandBarHookLifetimeTest.cpp CommandBarHookWindowTableTest.cpp
          CommandBarManagersTest.cpp
          CommandBarInputScriptTest.cpp
  LIBS toolkit_commandbars
  KIND screen)

# The hook manager and the skin objects leaving one window in either order
# (a program of its own: the skin manager's creation hook sees every window).
kestro_add_gtest(toolkit_commandbars_hook_skin_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarHookSkinTest.cpp
  LIBS toolkit_commandbars toolkit_skin
  KIND unit)
