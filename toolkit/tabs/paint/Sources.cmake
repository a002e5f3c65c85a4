# Sources of toolkit/tabs/paint.
target_sources(toolkit_tabs PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManager.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerLayout.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerPaint.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerText.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabRowFill.cpp"
)
