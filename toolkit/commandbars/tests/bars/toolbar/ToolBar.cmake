# Tool-bar controls and captions, and menu rows, in the default look:
# measuring against drawing on a key colour, caption breaking, the sizing
# rules and menu-row metrics at 96 and 144 DPI (pictures left in the
# scratch folder).
kestro_add_gtest(toolkit_commandbars_toolbar_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsToolBarTest.cpp
  LIBS toolkit_commandbars commandbars_measure_draw testkit
  KIND unit)
