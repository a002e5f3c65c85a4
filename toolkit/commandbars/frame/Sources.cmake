# Sources of toolkit/commandbars/frame: the frame painter base and the
# frame hook that lets the bars draw their site's frame, and the bitmap
# themes' frame painter (the one the base paint manager makes).
target_sources(toolkit_commandbars PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPFramePaintManager.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsFrameHook.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsFrameHookProc.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPRibbonOffice2007FrameTheme.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPFrameDragIconCache.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCaptionButtonRules.cpp"
)
# The hook holds the skin framework's frame skinning while it exists, and
# asks the shell about the taskbar.
target_link_libraries(toolkit_commandbars PUBLIC toolkit_skin shell32)
include("${CMAKE_CURRENT_LIST_DIR}/markup/Sources.cmake")
