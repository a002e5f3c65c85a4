# Frame-shadow tests of toolkit/commandbars: the pixels of a shadow (edges,
# corners, blends, the frame's area, the picture for hosts), the shadow
# window around its frame (place, z-order, following moves, maximise,
# minimise and style changes, a move that paints nothing), the manager (one
# shadow per frame, defaults, one hook per thread, session changes, missing
# system functions, its destruction), the resize drag through the shadow,
# and the WinEvent hook wrapper.
# Layered windows are not blended on the virtual display, and no session
# event comes by itself: the pixels are read from a recording stand-in of
# the layered update, and session changes are sent to the listener window.
# The drags judge the foreground, the focus and the capture: a display of
# their own, so that no other test's window takes them mid-drag.
kestro_add_gtest(toolkit_commandbars_frameshadow_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          FrameShadowBitsTest.cpp FrameShadowWindowTest.cpp FrameShadowManagerTest.cpp
          FrameShadowDragTest.cpp
  LIBS toolkit_commandbars
  KIND screen)
