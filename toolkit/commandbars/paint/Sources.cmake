# Sources of toolkit/commandbars/paint.
target_sources(toolkit_commandbars PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManager.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerFonts.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerColors.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerOperations.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerToolBar.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerPopup.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerFields.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerPrimitives.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerAnimation.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2000Theme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPAnimationClock.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPPaintManagerDecorations.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2000ThemePopup.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsOffice2000ThemeFields.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPVisualStudio6Theme.cpp"
)
