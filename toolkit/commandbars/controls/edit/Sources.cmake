# The child edit windows of the bars' fields: the shared base, and the edit
# box's own window.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarEditCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlEditCtrl.cpp
)
