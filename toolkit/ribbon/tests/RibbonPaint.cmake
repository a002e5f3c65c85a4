# The ribbon's painters, one program:
# - RibbonPaintManagerTest.cpp: the shared painter's metrics, its tab paint
#   manager, the context colours' words, its life with the command-bar look
#   through the entry points, and what it draws itself (caption text and
#   icons on glass, popup fills);
# - RibbonTabThemeTest.cpp: the tab row drawn through the painter, and the
#   caption colour of each state of a ribbon tab;
# - RibbonPaintGlassTest.cpp: a composited ribbon (the frame hook told
#   composition is on): the glass rectangles, the frame icon's alpha cache,
#   caption text through the window style's stand-ins, the flat look's
#   caption height once the toolkit has shut down (in a process of its own);
# - RibbonMarkupThemeTest.cpp: the markup painter over an archive of
#   state-coded parts (each operation's part, the context colours, parts
#   missing), and the system painter over the program's own system style
#   archive: every part there and parsed, its strip and caption height;
#   the flat looks' "XAML_STYLE" archive holds the same parts;
# - RibbonFlatThemeTest.cpp: the flat looks' painters (Office 2013, Windows
#   10 and 11, the later development looks) with planted colours: tabs,
#   delimiters, context colours, groups areas, motif names and the motif
#   drawn from a flat INI, the brushes they publish to their parts, and
#   hostile INI caption heights held to the frame's range on a hooked frame.
kestro_add_gtest(toolkit_ribbon_paint_tests
  SOURCES ${PROJECT_SOURCE_DIR}/toolkit/common/tests/ToolkitEnvironment.cpp
          RibbonPaintManagerTest.cpp
          RibbonTabThemeTest.cpp
          RibbonPaintGlassTest.cpp
          RibbonMarkupThemeTest.cpp
          RibbonFlatThemeTest.cpp
  LIBS toolkit_ribbon toolkit_markup_elements theme_office2007system_style theme_xaml_style theme_flat_resources
       kestro::zlib testkit
  KIND unit)
