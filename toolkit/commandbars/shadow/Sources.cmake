# Drop shadows of popups: the shadow manager, its shadow windows and the
# pixels of a blended shadow.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPShadowManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPShadowWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPShadowBits.cpp
)
