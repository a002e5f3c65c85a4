# The quick-access toolbar as a program meets it (RibbonQuickAccessOverflowTest.cpp):
# a ribbon in a narrow frame with more commands than fit, the owner's
# default options and the idle update, in the default look and looks made
# by id through the theme factory (the looks' library is linked, none of its
# headers included), the bitmap look with the product style and without a
# style: both quick-access buttons stay enabled while a command nobody
# handles is disabled, the more button opens its popup, every command there
# shows its icon on the painted popup, the customise button's copy opens the
# customise menu, and the backstage view disables both buttons while open.
# RibbonMenuClickTest.cpp, in the same frame: every item of the customise
# menu and of the context menu clicked with the system's mouse acts on the
# ribbon, the frame hears none of it, and an item the program adds stays the
# program's.
# RibbonOpenPopupTest.cpp, in such a frame with the looks made by id: a
# folded group's popup opened with the system's mouse stays its button's
# while the program changes the quick-access toolbar in front of it, closes
# through it on a click beside it and opens again; a program taking the
# button away (a copy on the quick-access toolbar) closes the popup through
# it and ends the ribbon's tracking; another folded group's button clicked
# while a popup is open opens its own popup after the first group's
# take-back moved it.
kestro_add_gtest(toolkit_ribbon_overflow_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonQuickAccessOverflowTest.cpp
          RibbonMenuClickTest.cpp
          RibbonOpenPopupTest.cpp
  LIBS toolkit_ribbon toolkit_themes toolkit_markup_elements theme_office2007system_style theme_product_resources
       kestro::zlib testkit
  KIND screen)
