# The command-bars format page: fields, galleries and small controls on a
# frame's bars, and the layout saved and loaded again.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatGalleries.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatPersist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFormatShapes.cpp)
