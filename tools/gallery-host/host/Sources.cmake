# The program, its list of pages, the album and boards every page draws on,
# and the stage its windows stand on.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Album.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Board.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HostApp.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Pages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SkinSceneWindow.cpp)
