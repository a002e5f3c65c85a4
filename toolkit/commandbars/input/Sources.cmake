# The hook manager with its client base, the per-thread mouse and keyboard
# managers, and matching characters against keys for accelerators.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPHookManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPHookManagerGone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPHookClientCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMouseManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPKeyboardKeys.cpp
)
