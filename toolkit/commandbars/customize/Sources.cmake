# Customising by drag and drop: the drag tracker that moves controls between
# bars.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCustomizeDragTracker.cpp
)
