# Sources of toolkit/themes/visualstudio.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudioThemes.cpp"
)
