target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroupLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroupsLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonGroupCalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarCalc.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarCaption.cpp
)
