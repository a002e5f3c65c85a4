# The popup control: split buttons on tool bars and in menus (the press loop
# driven by input posted to the real bar window), a menu bar carrying its
# open menu and closing on a second click, a double click running the
# default item, copies sharing or cloning the popup bar, links restored
# after loading, upper-case menu-bar captions, drops into a control's own
# popups refused, and the shadow joining an open popup to its control.
kestro_add_gtest(toolkit_commandbars_control_popup_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ControlPopupTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND unit)
