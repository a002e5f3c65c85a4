# The row, large-button and popup-column layouts and the customise drop place.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlsLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarDropIndex.cpp
)
