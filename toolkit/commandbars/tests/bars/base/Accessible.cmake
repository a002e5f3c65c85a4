# Accessibility tests of toolkit/commandbars.
# A tool bar window with a button, a disabled button, a checked check box
# beginning a group, an icon-only button and a hidden one, seen through the
# proxies a client holds: children, roles, names, states, locations, hit
# tests, shortcuts, the default action, selection, bad arguments, parents,
# and the bar window's WM_GETOBJECT answers.
kestro_add_gtest(toolkit_commandbars_accessible_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarAccessibleTest.cpp
  LIBS toolkit_commandbars testkit
  KIND unit)
