# Sources of toolkit/commandbars/persistence.
target_sources(toolkit_commandbars PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarList.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarPersist.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPCommandBarsLayout.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KTPControlPersist.cpp)
