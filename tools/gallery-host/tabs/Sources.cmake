# The tabs page: rows of tabs on boards and in real host windows, the grid
# of appearances and the modern colour sets.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/TabHostWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPageBoards.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPageTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPageWindows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPageGrid.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TabsPageModern.cpp)
# The product's bitmap theme, drawn at build time, for the colour sets that
# read one.
target_link_libraries(kestro_gallery_host PRIVATE toolkit_tabs theme_product_resources)
# The flat themes' INIs, for the modern colour sets and button themes.
target_link_libraries(kestro_gallery_host PRIVATE theme_flat_resources)
