# The buttons page: every button look on real windows, state by state.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ButtonsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonsPageWindow.cpp)
