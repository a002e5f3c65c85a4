# The looks' pages: the frame scenes in each look of the themes library, a
# status bar and a message bar in the frame.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsThemesPage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsThemesScenes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsThemesStatus.cpp)
# The flat development looks' page: their scenes and hooked frames.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommandBarsVisualStudioPage.cpp)
# The Office 2013 and native looks' page: their scenes and hooked frames.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommandBarsModernPage.cpp)
# The Office 2007 system look's page.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommandBarsOffice2007Page.cpp)
# The board: every look of the theme factory on one scene.
target_sources(kestro_gallery_host PRIVATE ${CMAKE_CURRENT_LIST_DIR}/CommandBarsBoardPage.cpp)
# The bitmap look's page: the same scenes with the product theme, its
# scroll bars and workspace.
target_sources(kestro_gallery_host PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsResourcePage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CommandBarsResourceRibbon.cpp)
