# Right-to-left bar windows: their painted pixels read back against the same
# bar left to right, and context menus of mirrored owners placed at the click.
kestro_add_gtest(toolkit_commandbars_rtl_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarRightToLeftTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
