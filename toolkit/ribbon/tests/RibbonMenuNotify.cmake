# What a program adds to the ribbon's context menu, with the system's mouse
# in a frame that handles none of the toolkit's ids
# (RibbonMenuNotifyTest.cpp): its gallery hovered only notifies and the menu
# stays open, a click runs its command once; its item with an id of the
# toolkit's range is updated and run by the program, the ribbon's own items
# stay the ribbon's; a click on its item reaches its ON_NOTIFY handler; a
# spin step of its edit only notifies and the menu stays open.
kestro_add_gtest(toolkit_ribbon_menu_notify_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonMenuNotifyTest.cpp
  LIBS toolkit_ribbon testkit
  KIND screen)
