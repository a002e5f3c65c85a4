# The frame hook and the frame painter base, in one program: the hook's
# messages on a top-level frame and an MDI child (client size, hit-tests,
# activation, minimum size, printing, composition switched), the caption
# buttons under real input, the hook beside the product's skin, and the
# painter's caption text, icon rule, sizes and theme metrics.
kestro_add_gtest(toolkit_commandbars_frame_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarFrameHookTest.cpp CommandBarFrameInputTest.cpp CommandBarFramePainterTest.cpp
          CommandBarFrameSkinTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme toolkit_skin skin_product_resources theme_product_resources
  KIND screen)
