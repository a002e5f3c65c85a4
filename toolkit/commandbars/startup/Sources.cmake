# The controls collection with its menu import, the control classes made by
# kind, the popup bar they attach, and the bar's menu import.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../controls/KTPControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/KTPControlsMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/KTPControlButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/KTPControlPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/lists/KTPControlWindowList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/lists/KTPControlWorkspaceActions.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/lists/KTPControlRecentFileList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/lists/KTPControlOleItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../controls/lists/KTPControlToolbars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../bars/KTPPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../bars/KTPCommandBarMenu.cpp
)
