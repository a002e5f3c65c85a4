# The gradient look drawn into 32-bit DIBs and read back by pixel: stock
# colour sets, the dock gradient across the window, tool-bar faces, the disc
# image, grippers, separators and state faces.
kestro_add_gtest(toolkit_themes_office2003_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          office2003/Office2003ThemeTest.cpp
  LIBS toolkit_themes testkit
  KIND unit)
