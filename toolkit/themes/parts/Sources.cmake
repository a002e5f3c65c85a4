# Sources of toolkit/themes/parts.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPMessageBarThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPStatusBarThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPScrollBarThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPProgressThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPSliderThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPControlGalleryThemes.cpp"
)
