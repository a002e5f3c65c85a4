# The bar base class split by concern, the minimal owner and the bar
# animation hook.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarIdle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarDraw.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarCustomize.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBars.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsServices.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsTrack.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsMenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsAdd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsDocking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPDialogBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarAnimation.cpp
)
# The popup bar and the bar's menu import.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMenu.cpp
)
# The keyboard tip a bar shows next to its controls in keyboard mode, and
# the owner making, lettering, placing and dropping the tips.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarKeyboardTip.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsKeyboardTips.cpp
)
# The bar filled from tool-bar resources, its icon and button sizes, the
# tooltips of its controls and the owner's shortcut texts.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarResources.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarTooltips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPShortcutManager.cpp
)
# Tracking, keys and the mouse of a bar, and what it tells accessibility
# clients.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarTracking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarAccessible.cpp
)
# The bar's keys and the bar window's mouse.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarMouse.cpp
)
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
# The popup bar's placement, scrolling and opening animation.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarPlacement.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarScroll.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarAnimate.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarWindow.cpp
)
# The menu bar: loading and the frame menu, the hooks on the frame, its MDI
# client and active child, and the MDI buttons and template control sets.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBarHook.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuBarMDI.cpp
)
# The menu title bar: the menu bar that is also the window's title bar, and
# its icon, title and caption-button controls.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuTitleBar.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPMenuTitleBarControls.cpp
)
include("${CMAKE_CURRENT_LIST_DIR}/SysCommandGlyphs.cmake")
# Tearing a popup off as a floating tool bar, and resizing a popup by its
# gallery's gripper.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarTearOff.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPPopupBarResize.cpp
)
