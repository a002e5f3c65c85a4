# The control base, its execution, press and resize loops and customise drag,
# and the shared actions.
include("${CMAKE_CURRENT_LIST_DIR}/ResizeCursor.cmake")
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlExecute.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlLoops.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlCustomize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlAction.cpp
)
# The controls collection with its menu import, and the control classes it
# makes by kind.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlsMenu.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlPopup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlPopupMouse.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupWalkScope.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlEdit.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlCheckBox.cpp
)
# The custom control: a window of the application hosted in a bar.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlCustom.cpp
)
# What a control tells accessibility clients.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlAccessible.cpp
)
# The expanding list controls list their own sources.
include("${CMAKE_CURRENT_LIST_DIR}/lists/Sources.cmake")
# The child edit windows of the edit and combo boxes.
include("${CMAKE_CURRENT_LIST_DIR}/edit/Sources.cmake")
# The combo box lists its own sources.
include("${CMAKE_CURRENT_LIST_DIR}/combo/Sources.cmake")
# The gallery control and its items.
include("${CMAKE_CURRENT_LIST_DIR}/gallery/Sources.cmake")
# The small controls list their own sources.
include("${CMAKE_CURRENT_LIST_DIR}/small/Sources.cmake")
