# Sources of toolkit/commandbars/scroll.
target_sources(toolkit_commandbars PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPScrollBase.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPScrollBarPaintManager.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPScrollBarCtrl.cpp"
)
