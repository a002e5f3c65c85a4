# The artwork's arithmetic, apart so that its tests link it alone.
add_library(gallery_host_artwork STATIC
  ${CMAKE_CURRENT_LIST_DIR}/CommandIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CoveragePainter.cpp)
target_include_directories(gallery_host_artwork PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(gallery_host_artwork PUBLIC gdi32)
# The resource-image theme the host writes into a module of its own.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ResourceTheme.cpp)
