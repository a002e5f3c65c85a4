# Sources of toolkit/themes/officexp.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOfficeXPTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOfficeXPThemeFields.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOfficeXPThemePopup.cpp"
)
