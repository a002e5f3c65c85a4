# Layout tests of toolkit/commandbars: the record arithmetic on its own, and
# real bars and controls measured by the shared test look.
kestro_add_gtest(toolkit_commandbars_layout_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarLayoutRecordsTest.cpp CommandBarLayoutTest.cpp
  LIBS commandbars_test_theme toolkit_commandbars
  KIND unit)
