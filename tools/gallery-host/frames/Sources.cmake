# The frames page: the window frames the command bars' frame hook draws.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/FramesPage.cpp)
# The markup frame's archive of parts, which the default looks' frame reads.
target_link_libraries(kestro_gallery_host PRIVATE theme_office2007system_style)
# The themes page: the markup-drawn looks, one function per family, with
# the flat frame's archive of parts.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ThemesPage.cpp)
target_link_libraries(kestro_gallery_host PRIVATE theme_modern_frame_style)
