# Startup tests of toolkit/commandbars.
# The class list and the registered messages, in a program that links the
# toolkit as Setup and Uninstall do (through Setup's core library) and names
# no class of the command bars.
kestro_add_gtest(toolkit_commandbars_startup_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp CommandBarStartupTest.cpp
  LIBS setup_app_core
  KIND unit)
