# The edit box: its child edit window kept across re-creations, the grey
# hint, the notifications through the control path, the spin and buddy
# buttons, the clipboard commands routed to the focused field, digits only
# on both subclassing paths, and the saved keys by schema.
# The fields take the keyboard focus of real windows, which another test
# program on the same desktop can take away: they run alone.
kestro_add_gtest(toolkit_commandbars_edit_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarEditTest.cpp CommandBarEditInputTest.cpp CommandBarEditPersistTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit
  KIND screen)
