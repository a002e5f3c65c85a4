# Each part of the bars lists its own sources.
foreach(part base owner tracking toolbar dialogbar popup menubar)
  include("${CMAKE_CURRENT_LIST_DIR}/${part}/Sources.cmake")
endforeach()
