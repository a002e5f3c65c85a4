# Sources of toolkit/themes/office2013.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2013Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2013ThemeBars.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2013ThemeFields.cpp"
)
