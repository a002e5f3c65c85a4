# Sources of toolkit/themes/nativexp.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsNativeXPTheme.cpp"
)
