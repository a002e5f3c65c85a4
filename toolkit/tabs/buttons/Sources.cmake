# Sources of toolkit/tabs/buttons: the themed button and its base theme.
target_sources(toolkit_tabs PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPButton.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonMessages.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonDropDown.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonEditLink.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonPaintBuffer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonTheme.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemePush.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeMarks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeUltraFlat.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeOffice2000.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeOfficeXP.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeOffice2003.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeResource.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeOffice2013.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeVisualStudio2012.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPButtonThemeVisualStudio2015.cpp
)
