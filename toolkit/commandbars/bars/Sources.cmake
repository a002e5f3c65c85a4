# The bar base class split by concern, the minimal owner and the bar
# animation hook.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarIdle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarCustomize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarAnimation.cpp
)
# The popup bar and the bar's menu import.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMenu.cpp
)
# The keyboard tip a bar shows next to its controls in keyboard mode.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarKeyboardTip.cpp
)
