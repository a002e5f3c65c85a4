# The resize cursor of customise mode, drawn at build time
# (MakeResizeCursor.cmake) and compiled into a resource object that every
# program linking the command bars gets among its own sources: a resource
# object has no symbol a linker would pull it from a static library by.
set(_cursors "${CMAKE_CURRENT_BINARY_DIR}/cursors")
add_custom_command(
  OUTPUT "${_cursors}/resize_cursor.rc"
  COMMAND "${CMAKE_COMMAND}" "-DOUT=${_cursors}" -P "${CMAKE_CURRENT_LIST_DIR}/MakeResizeCursor.cmake"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/MakeResizeCursor.cmake"
  COMMENT "Drawing the command bars' resize cursor"
  VERBATIM)
add_library(toolkit_commandbars_cursors OBJECT "${_cursors}/resize_cursor.rc")
target_sources(toolkit_commandbars INTERFACE $<TARGET_OBJECTS:toolkit_commandbars_cursors>)
