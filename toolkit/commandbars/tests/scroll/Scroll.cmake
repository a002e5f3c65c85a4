# The scroll-bar engine, its painters and the scroll-bar control.

# The layout, hit test and thumb arithmetic, and the painters by pixel
# (the visual style stood in for by probes; the drawings left in the
# scratch folder).
kestro_add_gtest(toolkit_commandbars_scroll_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarScrollLayoutTest.cpp CommandBarScrollPaintTest.cpp
  LIBS toolkit_commandbars testkit
  KIND unit)

# The scroll-bar control under the real mouse (SendInput): presses, repeats,
# drags and the scroll codes its parent gets. It moves the shared pointer,
# so it runs alone.
kestro_add_gtest(toolkit_commandbars_scroll_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarScrollCtrlTest.cpp
  LIBS toolkit_commandbars testkit
  KIND screen)
