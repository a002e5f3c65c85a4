# The gallery control: layout, scrolled hit tests, row, column and page
# navigation by keys, EnsureVisible, the live-preview notifications while
# hovering, pressing and dragging, the inline scroll buttons and the
# collapse into a popup button; and the gallery painter (full-row items,
# the inline scroll buttons' states, labels and the background); what it
# saves, copies and clones. Markup items are drawn by the real markup engine.
kestro_add_gtest(toolkit_commandbars_gallery_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarGalleryTest.cpp CommandBarGalleryPaintTest.cpp CommandBarGallerySaveTest.cpp
  LIBS toolkit_commandbars commandbars_test_theme testkit toolkit_markup_elements
  KIND unit)
