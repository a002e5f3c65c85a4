target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarPaint.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarInput.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarQuickAccess.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarKeyboardTips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarCustomize.cpp
)
# The quick-access menus and their string, in English; every program linking
# the ribbon carries them.
add_library(toolkit_ribbon_menus OBJECT "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonBarMenus.rc")
target_sources(toolkit_ribbon INTERFACE $<TARGET_OBJECTS:toolkit_ribbon_menus>)
