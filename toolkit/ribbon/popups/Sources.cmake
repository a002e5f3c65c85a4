target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonScrollableBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonScrollableBarKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonScrollableBarTips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPopupBars.cpp
)
