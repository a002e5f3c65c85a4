# The command bars page: bars filled from its own menu resource, drawn by
# the command bars' looks; its live bars in a frame and its scroll-bar scene.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPageBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPageFrames.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPage.rc
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPageLive.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsPageScroll.cpp)
target_link_libraries(kestro_gallery_host PRIVATE toolkit_themes toolkit_ribbon toolkit_commandbars)
