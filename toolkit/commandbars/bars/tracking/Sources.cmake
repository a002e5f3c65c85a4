# Tracking, keys and the mouse of a bar and of the owner, and the keyboard
# tips a bar shows next to its controls in keyboard mode with the owner
# making, lettering, placing and dropping them.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarTracking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarKeyboardTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsKeyboardTips.cpp
)
