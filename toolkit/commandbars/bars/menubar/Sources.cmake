# The menu bar: loading and the frame menu, the hooks on the frame, its MDI
# client and active child, the MDI buttons and template control sets, and
# the owner's menu bar. The menu title bar: the menu bar that is also the
# window's title bar, and its icon, title and caption-button controls.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBarHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBarMDI.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsMenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuTitleBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuTitleBarControls.cpp
)
include("${CMAKE_CURRENT_LIST_DIR}/SysCommandGlyphs.cmake")
