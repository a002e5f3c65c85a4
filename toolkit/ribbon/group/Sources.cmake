target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroupButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroupPersist.cpp
)
