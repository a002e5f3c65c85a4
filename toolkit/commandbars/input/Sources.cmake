# The hook client base and the per-thread mouse and keyboard managers.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPHookManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMouseManager.cpp
)
