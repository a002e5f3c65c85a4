# Sources of toolkit/commandbars/frame/markup: markup theme parts and the
# markup-drawn frames (the default looks' frame among them).
target_sources(toolkit_commandbars PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPMarkupThemePart.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonMarkupFrameTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameThemeOffice2007System.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameSystemColors.cpp"
)
# The parts are markup trees: the engine and its element classes.
target_link_libraries(toolkit_commandbars PUBLIC toolkit_markup_elements toolkit_markup)
