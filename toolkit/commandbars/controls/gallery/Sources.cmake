# The gallery control (layout, scrolling, drawing; mouse, keys and
# selection; accessibility) and the item collection it shows.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlGalleryItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlGallery.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlGalleryInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlGalleryAccessible.cpp
)
