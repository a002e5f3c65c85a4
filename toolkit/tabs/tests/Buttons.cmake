# The themed button: its messages traced by a spy parent window, and the
# icon-and-caption layout.
kestro_add_gtest(toolkit_tabs_button_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabButtonMessagesTest.cpp TabButtonLayoutTest.cpp TabButtonThemeTest.cpp
  LIBS toolkit_tabs
  KIND unit)

# The flat, Office and resource looks, with a theme module built by the test.
kestro_add_gtest(toolkit_tabs_button_look_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabButtonThemeLooksTest.cpp
  LIBS toolkit_tabs testkit
  KIND unit)

# The Office 2013 generation of looks (ids 12 to 21), with the flat themes'
# INIs linked in to show their "Controls.Button" values reach the colours.
kestro_add_gtest(toolkit_tabs_button_modern_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          TabButtonModernTest.cpp
  LIBS toolkit_tabs testkit theme_flat_resources
  KIND unit)
