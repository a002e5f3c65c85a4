# The small controls: progress, the labels (plain, markup, picture), the
# hyperlink and the grid selector.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlProgress.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlLabel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlHyperlink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlSelector.cpp
)
