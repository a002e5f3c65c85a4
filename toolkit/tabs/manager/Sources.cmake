# Sources of toolkit/tabs/manager.
target_sources(toolkit_tabs PRIVATE
  manager/KTPTabManager.cpp
  manager/KTPTabManagerInput.cpp
  manager/KTPTabManagerReorder.cpp
  manager/KTPTabManagerItem.cpp
  manager/KTPTabManagerNavigateButton.cpp
  manager/KTPTabManagerNavigateButtons.cpp
)

# The navigate buttons' tooltips, a string table compiled into a resource
# object every program linking the tab rows gets among its own sources: a
# resource object has no symbol a linker would pull it from a static
# library by.
add_library(toolkit_tabs_strings OBJECT "${CMAKE_CURRENT_SOURCE_DIR}/manager/KTPTabManagerStrings.rc")
target_sources(toolkit_tabs INTERFACE $<TARGET_OBJECTS:toolkit_tabs_strings>)
