# The expanding list controls, what they share, the pinnable recent-file
# list, and the texts of their generated items: a string table compiled
# into a resource object every program linking the command bars gets among
# its own sources (a resource object has no symbol a linker would pull it
# from a static library by).
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlLists.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlWindowList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlWorkspaceActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlRecentFileList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlOleItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlToolbars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRecentFileList.cpp
)
add_library(toolkit_commandbars_list_strings OBJECT "${CMAKE_CURRENT_LIST_DIR}/KTPControlListsStrings.rc")
target_sources(toolkit_commandbars INTERFACE $<TARGET_OBJECTS:toolkit_commandbars_list_strings>)
