# Collection tests of toolkit/commandbars.
# The controls collection: adding by kind and with the owner's actions,
# indexes, walking, kinds, copies and snapshots; the menu import with a
# menu built in code and a site window that watches it.
kestro_add_gtest(toolkit_commandbars_collection_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarCollectionTest.cpp CommandBarCollectionMenuTest.cpp
  LIBS toolkit_commandbars
  KIND unit)
