# The open control kept across changes of the bar's controls: a tool bar's
# drop-down opened with the system's mouse, controls taken out or put in in
# front of it, the menu closed by a click beside it; the drop-down (or a
# plain copy sharing its menu) taken off by the program, the menu closing
# through it; the status text of a clicked button that its command took
# off. Real input: alone on the display.
kestro_add_gtest(toolkit_commandbars_open_control_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarOpenControlTest.cpp
  LIBS toolkit_commandbars
  KIND screen)
