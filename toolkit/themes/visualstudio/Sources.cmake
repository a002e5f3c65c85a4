# Sources of toolkit/themes/visualstudio.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudioThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudio2005Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudio2008Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudio2010Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudio2012Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudioLaterThemes.cpp"
)
