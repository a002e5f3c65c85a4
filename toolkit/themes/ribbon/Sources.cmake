# Sources of toolkit/themes/ribbon.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonStatusBarTheme.cpp"
)
