# Sources of toolkit/themes/modern.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPColorSetState.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsColorSet.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsModernUITheme.cpp"
)
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameThemeModernUI.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameThemeNativeWindows.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameThemeOffice2013.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameThemeVisualStudio2015.cpp"
)
