# Docking: the dock bars along the frame's edges and the dock context that
# drags, floats and resizes tool bars.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPDockBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPDockBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPDockContext.cpp
)
