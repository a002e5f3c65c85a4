target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstageItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstageButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstageLogic.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstagePaintManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstageView.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBackstageViewKeys.cpp
)
