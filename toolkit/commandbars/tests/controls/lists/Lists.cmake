# The expanding list controls: numbered captions, the window list over MDI
# children and tab clients, the workspace commands, the recent files, the
# bars list, the object verbs, customise mode, and the least MDI tab client
# they read.
kestro_add_gtest(toolkit_commandbars_lists_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarListsTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)

# The window list over an MDI tab client, which checks the tab of the
# foreground frame: alone on the display.
kestro_add_gtest(toolkit_commandbars_lists_tab_client_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarListsTabClientTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
