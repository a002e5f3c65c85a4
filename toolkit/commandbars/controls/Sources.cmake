# The control base, its execution, press and resize loops and customise drag,
# and the shared actions.
include("${CMAKE_CURRENT_LIST_DIR}/ResizeCursor.cmake")
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlExecute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlLoops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlCustomize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlAction.cpp
)
