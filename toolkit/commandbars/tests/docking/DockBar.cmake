# The dock bars: where a dropped bar goes, rows pushed, squeezed and wrapped
# along both directions, stretched bars alone in their rows, rows that never
# stay empty, the owner's reach over them and their share of a real frame.
kestro_add_gtest(toolkit_commandbars_dockbar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarDockBarTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
