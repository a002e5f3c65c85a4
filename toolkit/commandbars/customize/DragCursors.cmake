# The customise drag tracker's move and copy cursors, drawn at build time by
# MakeDragCursors.cmake into the masks the tracker makes them of.
set(_drag_cursors "${CMAKE_CURRENT_BINARY_DIR}/drag_cursors")
add_custom_command(
  OUTPUT "${_drag_cursors}/KTPDragCursorBits.inc"
  COMMAND "${CMAKE_COMMAND}" "-DOUT=${_drag_cursors}" -P "${CMAKE_CURRENT_LIST_DIR}/MakeDragCursors.cmake"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/MakeDragCursors.cmake"
  COMMENT "Drawing the customise drag cursors"
  VERBATIM)
target_sources(toolkit_commandbars PRIVATE "${_drag_cursors}/KTPDragCursorBits.inc")
target_include_directories(toolkit_commandbars PRIVATE "${_drag_cursors}")
set_source_files_properties("${CMAKE_CURRENT_LIST_DIR}/KTPCustomizeDragTracker.cpp" PROPERTIES
  OBJECT_DEPENDS "${_drag_cursors}/KTPDragCursorBits.inc")
