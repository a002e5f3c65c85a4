target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPaintManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonTabTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPainterEntries.cpp
)
include("${CMAKE_CURRENT_LIST_DIR}/markup/Sources.cmake")
