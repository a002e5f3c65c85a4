# The parts page: the looks' part painters (status and message bars; scroll
# bars, progress bars, sliders and galleries), at 96 and 144 DPI and right to left.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/PartsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartsPageBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PartsPageScroll.cpp)
