target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonSystemButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonSystemPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonSystemPopupBarItems.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonRecentFileList.cpp
)
# The pin glyphs; every program linking the ribbon carries them.
add_library(toolkit_ribbon_appmenu_glyphs OBJECT "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonAppMenuGlyphs.rc")
target_include_directories(toolkit_ribbon_appmenu_glyphs PRIVATE "${CMAKE_CURRENT_LIST_DIR}")
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/KTPRibbonAppMenuGlyphs.rc" PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPinPinned.xaml;${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPinUnpinned.xaml")
target_sources(toolkit_ribbon INTERFACE $<TARGET_OBJECTS:toolkit_ribbon_appmenu_glyphs>)
