# The markup page's samples, apart so that the engine's hostile run mutates
# every one of them.
add_library(gallery_markup_scenes STATIC
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesGrids.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesImages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesShapes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupScenesText.cpp)
target_include_directories(gallery_markup_scenes PUBLIC "${PROJECT_SOURCE_DIR}")
target_link_libraries(gallery_markup_scenes PUBLIC gallery_host_artwork toolkit_markup_elements toolkit_markup toolkit_common testkit)
# The markup pages: the samples drawn at 96 and 144 DPI, in real windows,
# right to left and with the visual style off.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MarkupClassicPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupPageWindow.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MarkupRtlPage.cpp)
