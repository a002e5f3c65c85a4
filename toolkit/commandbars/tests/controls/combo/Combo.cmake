# The combo box: its notifications for the mouse and the keys, Escape and an
# uncommitted close restoring selection and text, typed auto-complete, the
# shell's auto-complete and its suggestion window (made by the test), list
# heights, the saved keys by schema and the list's items.
# The fields take the keyboard focus of real windows, which another test
# program on the same desktop can take away: they run alone.
kestro_add_gtest(toolkit_commandbars_combo_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarComboTest.cpp
          CommandBarComboPersistTest.cpp
          CommandBarComboGalleryTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
