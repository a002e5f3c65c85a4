# Sources of toolkit/themes/windows10.
target_sources(toolkit_themes PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsNativeWindowsThemes.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPWindows10Overrides.cpp"
)
