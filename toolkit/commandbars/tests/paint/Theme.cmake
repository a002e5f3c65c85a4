# The default look and its double-gripper variant drawn into 32-bit DIBs
# and read back by pixel: state faces, embossed images, separators,
# grippers, the mirrored check mark, and the factory's id 8.
kestro_add_gtest(toolkit_commandbars_theme_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarsThemeTest.cpp
  LIBS toolkit_commandbars testkit
  KIND unit)
