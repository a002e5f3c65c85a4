# The small controls and their painters: progress (control, painter, the
# fill kept inside the bar), the slider painter's ticks, the labels, the
# hyperlink's targets through a recording shell, the grid selector (hot
# cells, growing, bounded persisted sizes), by pixel and by notification.
kestro_add_gtest(toolkit_commandbars_small_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarSmallProgressTest.cpp CommandBarSmallControlsTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND unit)

# The selector grown by real mouse input (SendInput, the cursor read back).
kestro_add_gtest(toolkit_commandbars_small_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarSmallInputTest.cpp
  LIBS toolkit_commandbars testkit
  KIND screen)
