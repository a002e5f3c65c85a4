# The resize cursor of customise mode, drawn at build time
# (MakeResizeCursor.cmake writes its bytes as Intel HEX text, objcopy makes
# the cursor file of them) and compiled into a resource object that every
# program linking the command bars gets among its own sources: a resource
# object has no symbol a linker would pull it from a static library by.
find_program(KESTRO_OBJCOPY NAMES x86_64-w64-mingw32-objcopy REQUIRED)
set(_cursors "${CMAKE_CURRENT_BINARY_DIR}/cursors")
add_custom_command(
  OUTPUT "${_cursors}/resize_cursor.rc" "${_cursors}/resize_cursor.cur"
  COMMAND "${CMAKE_COMMAND}" "-DOUT=${_cursors}" -P "${CMAKE_CURRENT_LIST_DIR}/MakeResizeCursor.cmake"
  COMMAND "${KESTRO_OBJCOPY}" -I ihex -O binary "${_cursors}/resize_cursor.hex" "${_cursors}/resize_cursor.cur"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/MakeResizeCursor.cmake" "${CMAKE_SOURCE_DIR}/cmake/KestroIntelHex.cmake"
  COMMENT "Drawing the command bars' resize cursor"
  VERBATIM)
add_library(toolkit_commandbars_cursors OBJECT "${_cursors}/resize_cursor.rc")
set_source_files_properties("${_cursors}/resize_cursor.rc" PROPERTIES OBJECT_DEPENDS "${_cursors}/resize_cursor.cur")
target_sources(toolkit_commandbars INTERFACE $<TARGET_OBJECTS:toolkit_commandbars_cursors>)
