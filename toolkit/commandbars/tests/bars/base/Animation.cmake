# The popup animations, the menu expansion and the pixel passes against a
# clock that records every frame and wait; the bars' cached painting and
# cross-fades on a real child window read back pixel by pixel.
kestro_add_gtest(toolkit_commandbars_animation_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarAnimationPopupTest.cpp CommandBarAnimationBarTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme
  KIND screen)
