# The combo box's drop-downs (the list, the gallery popup), its edit field
# and the shell auto-complete shared with the edit box.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBoxInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBoxPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBoxList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBoxEditCtrl.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlComboBoxAutoCompleteWnd.cpp
)
