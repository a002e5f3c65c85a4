# The ribbon page and the pages it takes the pictures of: the ribbon's
# bitmap look on the command bars, the backstage view and the application
# menu, each in the product theme.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/RibbonLookPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RibbonPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/BackstagePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/AppMenuPage.cpp)
