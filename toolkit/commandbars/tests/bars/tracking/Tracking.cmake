# Tracking and keyboard navigation of bars: keys through the thread's
# keyboard manager, accelerators, keyboard tips, the hover delay, popups,
# handlers that end the bar; and the bar window's mouse under real input.
kestro_add_gtest(toolkit_commandbars_tracking_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarTrackingTest.cpp
  LIBS toolkit_commandbars
  KIND unit)

kestro_add_gtest(toolkit_commandbars_tracking_input_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarTrackingInputTest.cpp
  LIBS toolkit_commandbars
  KIND screen)
