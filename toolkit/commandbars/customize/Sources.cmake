# Customising by drag and drop: the drag tracker that moves controls between
# bars, and its cursors.
include("${CMAKE_CURRENT_LIST_DIR}/DragCursors.cmake")
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCustomizeDragTracker.cpp
)
