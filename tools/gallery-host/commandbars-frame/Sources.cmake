# The command-bars frame page: a frame window with its command-bars object,
# its menus and bars open, an MDI frame with two document templates; the
# frame with its hook on, whose scenes the frames and looks' pages share.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFramePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFrameScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFrameMdi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFrameDocked.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFrameMenus.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFrameIcons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsFramePage.rc
  ${CMAKE_CURRENT_LIST_DIR}/FrameHookScenes.cpp)
