# Sources of toolkit/themes/office2007.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2007SystemTheme.cpp"
)
