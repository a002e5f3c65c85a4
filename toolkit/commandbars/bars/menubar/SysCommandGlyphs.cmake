# The menu bar's system-command glyphs (bitmap 9102), drawn at build time
# (MakeSysCommandGlyphs.cmake writes the bitmap file's bytes as Intel HEX
# text, objcopy makes the file of them) and compiled into a resource object
# that every program linking the command bars gets among its own sources,
# as the resize cursor is (controls/ResizeCursor.cmake).
find_program(KESTRO_OBJCOPY NAMES x86_64-w64-mingw32-objcopy REQUIRED)
set(_glyphs "${CMAKE_CURRENT_BINARY_DIR}/glyphs")
add_custom_command(
  OUTPUT "${_glyphs}/syscommand_glyphs.rc" "${_glyphs}/syscommand_glyphs.bmp"
  COMMAND "${CMAKE_COMMAND}" "-DOUT=${_glyphs}" -P "${CMAKE_CURRENT_LIST_DIR}/MakeSysCommandGlyphs.cmake"
  COMMAND "${KESTRO_OBJCOPY}" -I ihex -O binary "${_glyphs}/syscommand_glyphs.hex" "${_glyphs}/syscommand_glyphs.bmp"
  DEPENDS "${CMAKE_CURRENT_LIST_DIR}/MakeSysCommandGlyphs.cmake" "${CMAKE_SOURCE_DIR}/cmake/KestroIntelHex.cmake"
  COMMENT "Drawing the menu bar's system-command glyphs"
  VERBATIM)
add_library(toolkit_commandbars_glyphs OBJECT "${_glyphs}/syscommand_glyphs.rc")
set_source_files_properties("${_glyphs}/syscommand_glyphs.rc" PROPERTIES OBJECT_DEPENDS "${_glyphs}/syscommand_glyphs.bmp")
target_sources(toolkit_commandbars INTERFACE $<TARGET_OBJECTS:toolkit_commandbars_glyphs>)
