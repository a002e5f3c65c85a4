# Input tests of toolkit/commandbars: the hook manager (subclassing, the
# order clients are asked, leaving beside other subclassers, thread hooks
# under real input) and the mouse and keyboard managers (clicks outside, Alt,
# activation, keys to keyboard clients, characters against keys).
kestro_add_gtest(toolkit_commandbars_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarHookManagerTest.cpp CommandBarManagersTest.cpp
  LIBS toolkit_commandbars
  KIND unit)
