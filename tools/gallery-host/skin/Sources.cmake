# The skin pages: standard controls under each skin the programs carry,
# loaded from Setup.exe beside the host.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/SkinScenesBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinScenesControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinScenesMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinScenesPage.cpp)
target_link_libraries(kestro_gallery_host PRIVATE toolkit_skin toolkit_markup_elements toolkit_markup)
if(TARGET Setup)
  add_dependencies(kestro_gallery_host Setup)
endif()
