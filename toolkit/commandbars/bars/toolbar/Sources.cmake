# The tool bar: its window and state, layouts, special buttons, messages and
# the questions it asks.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPToolBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPToolBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPToolBarButtons.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPToolBarMessages.cpp
)
add_library(toolkit_commandbars_toolbar_strings OBJECT "${CMAKE_CURRENT_LIST_DIR}/KTPToolBarStrings.rc")
target_sources(toolkit_commandbars INTERFACE $<TARGET_OBJECTS:toolkit_commandbars_toolbar_strings>)
