# Sources of toolkit/commandbars/frame: the frame painter base and the
# frame hook that lets the bars draw their site's frame.
target_sources(toolkit_commandbars PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPFramePaintManager.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsFrameHook.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsFrameHookProc.cpp"
)
# The hook holds the skin framework's frame skinning while it exists, and
# asks the shell about the taskbar.
target_link_libraries(toolkit_commandbars PUBLIC toolkit_skin shell32)
