# The dialog bar: a tool bar hosting a window under a caption.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPDialogBar.cpp
)
