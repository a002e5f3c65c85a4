# Keyboard tips: their letters, the controls that get none, placement left
# to right and right to left, the option that switches them off, the
# translucent tip of a disabled control, the other bars' tips, and the
# keyboard walking from the menu bar's tips into a menu's.
kestro_add_gtest(toolkit_commandbars_keyboard_tips_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarKeyboardTipsTest.cpp CommandBarKeyboardTipsMenus.rc
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

# The same walk under real keys, Alt first.
kestro_add_gtest(toolkit_commandbars_keyboard_tips_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarKeyboardTipsInputTest.cpp CommandBarKeyboardTipsMenus.rc
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
