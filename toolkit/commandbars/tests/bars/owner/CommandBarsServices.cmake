# The command-bars object's services: the bar list, frame accelerators and
# tool-bar focus, visibility and usage, removal, the frame's layout, the
# theme-change redraw and popup bars shown as context menus. An open menu
# ends when another program takes the activation, so both programs run
# alone on the display.
kestro_add_gtest(toolkit_commandbars_services_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsServicesTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)

# Every theme id in a row from a command of an open menu, the bars redrawn
# after each: run with Wine's heap checking on (freed blocks are filled and
# checked), and every heap validated after each switch.
kestro_add_gtest(toolkit_commandbars_theme_switch_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsThemeSwitchTest.cpp
  LIBS toolkit_commandbars
  KIND screen)
set_tests_properties(toolkit_commandbars_theme_switch_tests PROPERTIES ENVIRONMENT "WINEDEBUG=warn+heap")
