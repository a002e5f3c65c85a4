target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarPaint.cpp
)
