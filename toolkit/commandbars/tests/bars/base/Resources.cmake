# The bar's resources, sizes, tooltips and shortcuts; the button and the
# custom control with its hosted window.
# Tool-bar resources well-formed and hostile are written by the test into a
# copy of itself (testkit::ResourceModule); nothing binary is kept.
kestro_add_gtest(toolkit_commandbars_resources_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarResourcesTest.cpp CommandBarResourcesTooltipTest.cpp CommandBarResourcesCustomTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND screen)
