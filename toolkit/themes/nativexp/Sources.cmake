# Sources of toolkit/themes/nativexp.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsNativeXPTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsNativeXPThemeBars.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsNativeXPThemeFields.cpp"
)
