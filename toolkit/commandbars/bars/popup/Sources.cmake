# The popup bar: its window, placement, layout, scrolling, opening
# animation, tearing off as a floating tool bar and resizing by its
# gallery's gripper.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarAnimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarTearOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarResize.cpp
)
