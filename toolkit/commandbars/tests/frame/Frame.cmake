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
# The markup theme parts and the default looks' markup frame, with the
# frame's archive of parts as the program's "STYLE" resource: loading
# (hostile archives and the zip reader's corpus too), the setters, the
# resource found by its type, the border parts, glyph sizes, region and
# borders, the parts read once for the process, the compatibility gate.
kestro_add_gtest(toolkit_commandbars_markupframe_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          MarkupThemePartTest.cpp MarkupFrameThemeTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme toolkit_markup_elements theme_office2007system_style kestro::zlib
  KIND unit)
