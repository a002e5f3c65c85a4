target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonMarkupTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonThemeOffice2007System.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonOffice2013Theme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonThemeNativeWindows.cpp
)
