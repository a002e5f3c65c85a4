# The owner: its bar list, its services, adding bars, docking, and its
# shortcut table.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsAdd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsDocking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPShortcutManager.cpp
)
