# The bitmap themes' frame painter on a hooked frame window, read back by
# pixel from the state-coded theme (one flat colour per image state and per
# INI colour): border columns and rows for every border width with and
# without the flat frame, active and inactive, maximised; caption and
# corner images; the glyph and face each caption button picks; the window
# region at 96, 144 and 192 DPI; the status-bar sides by the panes' shade;
# nothing drawn without a theme INI.
kestro_add_gtest(toolkit_commandbars_resframe_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          ResourceFrameThemeTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit theme_state_coded_resources
  KIND unit)
