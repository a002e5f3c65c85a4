target_sources(toolkit_ribbon PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/KTPRibbonPersist.cpp
)
