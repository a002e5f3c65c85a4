# Sources of toolkit/themes/resource.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPResourceTheme.cpp"
)
