# Sources of toolkit/tabs/colorsets.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerColorSet.cpp")
