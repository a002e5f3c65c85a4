# Sources of toolkit/tabs/appearances.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerTheme.cpp")
