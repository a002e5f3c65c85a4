# The flat looks' markup frames on a hooked frame window with the flat
# frame's archive of parts, the flat looks' shared archive ("XAML_STYLE",
# found by the frames themselves) and the flat INIs: the caption-button
# colour set by button, state and backstage; borders, caption and buttons read back by
# pixel; the Office-style defaults without an INI; border widths; loading
# once and again; the frame shadow made for a top-level frame and recoloured
# on activation (the layered update recorded, as the virtual display does
# not blend layered windows); the later development frames' active border
# following the application's frame colour, their maximised MDI child's top
# border by version and their outlined hot and pressed caption buttons;
# the native looks' ribbon caption following an accent change; the shared
# parts read again after a change of the system colours (through the
# frames' colour seam).
kestro_add_gtest(toolkit_themes_modernframe_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          modern/ModernFrameThemeTest.cpp
          windows10/FlatRibbonAccentTest.cpp
  LIBS toolkit_themes toolkit_ribbon toolkit_markup_elements toolkit_markup theme_flat_resources
       theme_modern_frame_style theme_xaml_style
  KIND screen)
