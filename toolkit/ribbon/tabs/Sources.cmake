target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroups.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonControlTab.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonControlTabInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonControlTabAccessible.cpp
)
