# Shadow tests of toolkit/commandbars: the blended pixels of each kind of
# shadow at both strengths, the shadow windows beside their popups (places,
# joins with neighbouring shadows, exclusions, growth in either direction),
# following the popup through the hook manager, the manager's lifetime, and
# the hidden windows it keeps for the next popups.
# Layered windows are not blended on the virtual display: the pixels are
# read from the bitmap handed to a recording stand-in of the layered update.
kestro_add_gtest(toolkit_commandbars_shadow_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          CommandBarShadowBitsTest.cpp CommandBarShadowWindowTest.cpp
          CommandBarShadowPoolTest.cpp
  LIBS toolkit_commandbars
  KIND unit)
