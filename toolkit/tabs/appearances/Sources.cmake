# Sources of toolkit/tabs/appearances.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerTheme.cpp")
target_sources(toolkit_tabs PRIVATE
  appearances/KTPTabPaintManagerThemeDraw.cpp
  appearances/KTPTabThemeFlat.cpp
  appearances/KTPAppearanceSetPropertyPageFlat.cpp
  appearances/KTPTabAppearances.cpp
)
# The classic appearances.
target_sources(toolkit_tabs PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabThemeOffice2000.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAppearanceSetPropertyPage2003.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAppearanceSetStateButtons.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabThemeVisualStudio2003.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabThemeExcel2003.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAppearanceSetVisio.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAppearanceSetVisualStudio2005.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAppearanceSetPropertyPage2007.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabThemeVisualStudio2010.cpp"
)
# The modern appearances.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabThemeVisualStudio2012.cpp")
