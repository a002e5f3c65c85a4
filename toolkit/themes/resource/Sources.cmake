# Sources of toolkit/themes/resource.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPResourceTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonThemeResource.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonThemeResourceFrame.cpp"
)
