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
kestro_add_gtest(toolkit_ribbon_overflow_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonQuickAccessOverflowTest.cpp
          RibbonMenuClickTest.cpp
  LIBS toolkit_ribbon toolkit_themes toolkit_markup_elements theme_office2007system_style theme_product_resources
       kestro::zlib testkit
  KIND screen)
