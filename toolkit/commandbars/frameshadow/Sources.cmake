# Frame shadows: the manager that follows every shadowed frame, the shadow
# windows with their pixels, and the WinEvent hook wrapper of the frame hook.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPFrameShadowManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPFrameShadow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPFrameShadowBits.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPWinEventHook.cpp
)
