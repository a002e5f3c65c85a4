# The toolkit services page: tooltips, icons, resource images, rich text.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ServicesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesPageIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesPageImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ServicesPageTips.cpp)
