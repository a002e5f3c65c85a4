# Sources of toolkit/tabs/appearances.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerTheme.cpp")
target_sources(toolkit_tabs PRIVATE
  appearances/KTPTabPaintManagerThemeDraw.cpp
  appearances/KTPTabThemeFlat.cpp
  appearances/KTPAppearanceSetPropertyPageFlat.cpp
  appearances/KTPTabAppearances.cpp
)
