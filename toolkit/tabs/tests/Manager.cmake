# Manager tests of toolkit/tabs.
# The tab manager on a small real host window: its state, and the press,
# drag and arrow loops driven by posted input.
kestro_add_gtest(toolkit_tabs_manager_tests
  SOURCES "${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp"
          TabManagerHost.cpp TabManagerTest.cpp TabManagerInputTest.cpp
  LIBS toolkit_tabs
  KIND unit)
# The navigate buttons' glyphs drawn (a memory bitmap; the drawings are left
# in the scratch folder).
target_sources(toolkit_tabs_manager_tests PRIVATE TabManagerGlyphTest.cpp)
target_link_libraries(toolkit_tabs_manager_tests PRIVATE testkit)
