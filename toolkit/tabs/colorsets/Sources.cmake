# Sources of toolkit/tabs/colorsets.
target_sources(toolkit_tabs PRIVATE "${CMAKE_CURRENT_LIST_DIR}/KTPTabPaintManagerColorSet.cpp")
target_sources(toolkit_tabs PRIVATE
  colorsets/KTPTabColorSetVisualStudio2003.cpp
  colorsets/KTPTabColorSetOffice2003.cpp
  colorsets/KTPTabColorSetWinNative.cpp
  colorsets/KTPTabColorSetVisualStudio2005.cpp
  colorsets/KTPTabColorSetOffice2007.cpp
  colorsets/KTPTabColorSetVisualStudio2008.cpp
  colorsets/KTPTabColorSetOffice2007Access.cpp
  colorsets/KTPTabColorSetVisualStudio2010.cpp
  colorsets/KTPTabColorSets.cpp
)
# The modern colour sets.
target_sources(toolkit_tabs PRIVATE
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabColorSetVisualStudio2012.cpp"
  "${CMAKE_CURRENT_LIST_DIR}/KTPTabColorSetVisualStudio2015.cpp"
)
