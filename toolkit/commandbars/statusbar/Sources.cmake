# The status bar and the message bar as plain objects their painters read.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPStatusBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMessageBar.cpp
)
