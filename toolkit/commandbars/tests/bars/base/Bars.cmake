# The command bar: its owner chain, the idle update in a real frame, the
# status text and help hit test, and the customise drop onto a bar.
kestro_add_gtest(toolkit_commandbars_bar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarOwnerChainTest.cpp CommandBarIdleTest.cpp CommandBarMessagesTest.cpp
          CommandBarCustomizeTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
