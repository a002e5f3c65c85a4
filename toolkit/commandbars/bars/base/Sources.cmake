# The bar base class split by concern: the owner chain, the idle update,
# drawing, customise mode, messages, the bar animation, menu import, the
# tool-bar resources with icon and button sizes, tooltips and what it tells
# accessibility clients.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarIdle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarCustomize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarAnimation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarTooltips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarAccessible.cpp
)
