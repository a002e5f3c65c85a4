# Paint tests of toolkit/commandbars.

# The theme factory's table, the current paint manager and SetTheme's
# transfer of references; fonts, metrics at 96 and 144 DPI, colours, the
# base operations' dispatch and measuring, and the default look drawing on a
# memory bitmap (left in the scratch folder).
kestro_add_gtest(toolkit_commandbars_paint_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsPaintFactoryTest.cpp CommandBarsPaintMetricsTest.cpp CommandBarsPaintDrawTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND unit)

# A process that has never had a paint manager: the first reference, and
# the last one given back.
kestro_add_gtest(toolkit_commandbars_paint_fresh_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsPaintFreshTest.cpp
  LIBS toolkit_commandbars
  KIND unit)
