# Sources of toolkit/themes/office2003.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2003Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2003ThemeBars.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2003ThemeButtons.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPDockGradientCache.cpp"
)
