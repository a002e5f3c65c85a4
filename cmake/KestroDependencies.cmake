# Third-party code, built from Debian's source packages that tools/bootstrap
# unpacked into the cache. Nothing of theirs lives in the tree.
set(KESTRO_CACHE "$ENV{KESTRO_CACHE}")
if(NOT KESTRO_CACHE)
  set(KESTRO_CACHE /var/cache/kestro)
endif()
set(KESTRO_SRC "${KESTRO_CACHE}/src")
foreach(pkg zlib libpng1.6 wxwidgets3.2 boost1.81)
  if(NOT EXISTS "${KESTRO_SRC}/${pkg}.tree")
    message(FATAL_ERROR "Dependency ${pkg} is missing from ${KESTRO_SRC}: run tools/bootstrap")
  endif()
endforeach()

# Third-party sources are compiled quietly: their warnings are not ours to fix.
function(kestro_third_party target)
  target_compile_options(${target} PRIVATE -w)
  set_target_properties(${target} PROPERTIES FOLDER third_party)
endfunction()

# zlib: Debian's static mingw build, by full path (find_package would take the DLL import library).
add_library(kestro_zlib STATIC IMPORTED GLOBAL)
set_target_properties(kestro_zlib PROPERTIES
  IMPORTED_LOCATION /usr/x86_64-w64-mingw32/lib/libz.a
  INTERFACE_INCLUDE_DIRECTORIES /usr/x86_64-w64-mingw32/include)
add_library(kestro::zlib ALIAS kestro_zlib)

# minizip: unzip (the programs), zip (fixtures only), the Windows and stdio file layers.
set(_mz "${KESTRO_SRC}/zlib.tree/contrib/minizip")
add_library(kestro_minizip STATIC "${_mz}/unzip.c" "${_mz}/zip.c" "${_mz}/ioapi.c" "${_mz}/iowin32.c")
target_include_directories(kestro_minizip SYSTEM PUBLIC "${_mz}")
target_compile_definitions(kestro_minizip PRIVATE NOCRYPT)
target_link_libraries(kestro_minizip PUBLIC kestro::zlib)
kestro_third_party(kestro_minizip)
add_library(kestro::minizip ALIAS kestro_minizip)

# libpng, with Debian's patches (dpkg-source applied them) and the prebuilt configuration.
set(_png "${KESTRO_SRC}/libpng1.6.tree")
set(_png_gen "${CMAKE_BINARY_DIR}/third_party/libpng")
configure_file("${_png}/scripts/pnglibconf.h.prebuilt" "${_png_gen}/pnglibconf.h" COPYONLY)
add_library(kestro_png STATIC
  ${_png}/png.c ${_png}/pngerror.c ${_png}/pngget.c ${_png}/pngmem.c ${_png}/pngpread.c
  ${_png}/pngread.c ${_png}/pngrio.c ${_png}/pngrtran.c ${_png}/pngrutil.c ${_png}/pngset.c
  ${_png}/pngtrans.c ${_png}/pngwio.c ${_png}/pngwrite.c ${_png}/pngwtran.c ${_png}/pngwutil.c)
target_include_directories(kestro_png SYSTEM PUBLIC "${_png}" "${_png_gen}")
target_compile_definitions(kestro_png PRIVATE PNG_ARM_NEON_OPT=0 PNG_POWERPC_VSX_OPT=0 PNG_INTEL_SSE_OPT=0)
target_link_libraries(kestro_png PUBLIC kestro::zlib)
kestro_third_party(kestro_png)
add_library(kestro::png ALIAS kestro_png)

# nanosvg: header-only, with our bounds on what a hostile document may cost
# its parser and its rasteriser. The patches in cmake/patches/nanosvg (each
# saying what it bounds and why, applied in the order of their series) are
# applied to a copy of Debian's headers in the build tree; the fetched
# source stays as it is. Our one translation unit compiles the
# implementation; the headers' warnings are not ours to fix.
set(_nanosvg_src "${KESTRO_SRC}/wxwidgets3.2.tree/3rdparty/nanosvg/src")
set(_nanosvg_patches "${PROJECT_SOURCE_DIR}/cmake/patches/nanosvg")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${_nanosvg_patches}/series" "${_nanosvg_src}/nanosvg.h" "${_nanosvg_src}/nanosvgrast.h")
find_program(KESTRO_PATCH patch REQUIRED)
# Debian's headers with the patches named applied in order, in DEST. Only
# headers that changed are replaced, so that a configure run alone rebuilds
# nothing.
function(kestro_patch_nanosvg dest)
  set(work "${dest}-patching")
  file(REMOVE_RECURSE "${work}")
  file(MAKE_DIRECTORY "${work}" "${dest}")
  file(COPY "${_nanosvg_src}/nanosvg.h" "${_nanosvg_src}/nanosvgrast.h" DESTINATION "${work}")
  foreach(patch IN LISTS ARGN)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${_nanosvg_patches}/${patch}")
    execute_process(COMMAND "${KESTRO_PATCH}" -p1 --batch --forward --no-backup-if-mismatch -i "${_nanosvg_patches}/${patch}"
                    WORKING_DIRECTORY "${work}" RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT result EQUAL 0)
      message(FATAL_ERROR "nanosvg: ${patch} does not apply to ${_nanosvg_src}:\n${output}")
    endif()
  endforeach()
  foreach(header nanosvg.h nanosvgrast.h)
    file(COPY_FILE "${work}/${header}" "${dest}/${header}" ONLY_IF_DIFFERENT)
  endforeach()
  file(REMOVE_RECURSE "${work}")
endfunction()
file(STRINGS "${_nanosvg_patches}/series" _nanosvg_series)
set(_nanosvg "${CMAKE_BINARY_DIR}/third_party/nanosvg")
kestro_patch_nanosvg("${_nanosvg}" ${_nanosvg_series})
add_library(kestro_nanosvg STATIC "${PROJECT_SOURCE_DIR}/toolkit/common/images/KTPSvgParser.c")
target_include_directories(kestro_nanosvg SYSTEM PUBLIC "${_nanosvg}")
target_include_directories(kestro_nanosvg PRIVATE "${PROJECT_SOURCE_DIR}")
set_target_properties(kestro_nanosvg PROPERTIES FOLDER third_party)
add_library(kestro::nanosvg ALIAS kestro_nanosvg)
# For the tests that hold the bounded rasteriser to drawing sound documents
# as Debian's draws them: Debian's headers with only the mend of the last
# dash's joins, which read what an earlier dash left behind.
set(KESTRO_NANOSVG_REFERENCE "${CMAKE_BINARY_DIR}/third_party/nanosvg-reference")
kestro_patch_nanosvg("${KESTRO_NANOSVG_REFERENCE}" 0010-last-dash-joins.patch)

# Boost 1.81: merged headers, and Filesystem compiled from its sources.
add_library(kestro_boost INTERFACE)
target_include_directories(kestro_boost SYSTEM INTERFACE "${KESTRO_CACHE}/boost1.81-include")
target_compile_definitions(kestro_boost INTERFACE BOOST_ALL_NO_LIB BOOST_FILESYSTEM_STATIC_LINK=1 BOOST_SYSTEM_STATIC_LINK=1)
add_library(kestro::boost ALIAS kestro_boost)
set(_bfs "${KESTRO_SRC}/boost1.81.tree/libs/filesystem/src")
add_library(kestro_boost_filesystem STATIC
  ${_bfs}/codecvt_error_category.cpp ${_bfs}/directory.cpp ${_bfs}/exception.cpp
  ${_bfs}/operations.cpp ${_bfs}/path.cpp ${_bfs}/path_traits.cpp ${_bfs}/portability.cpp
  ${_bfs}/unique_path.cpp ${_bfs}/utf8_codecvt_facet.cpp ${_bfs}/windows_file_codecvt.cpp)
target_include_directories(kestro_boost_filesystem PRIVATE "${_bfs}")
target_compile_definitions(kestro_boost_filesystem PRIVATE BOOST_FILESYSTEM_SOURCE)
target_link_libraries(kestro_boost_filesystem PUBLIC kestro_boost bcrypt advapi32)
kestro_third_party(kestro_boost_filesystem)
add_library(kestro::boost_filesystem ALIAS kestro_boost_filesystem)

# GoogleTest from Debian's source copy.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_disable_pthreads OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/third_party/googletest" EXCLUDE_FROM_ALL)
foreach(t gtest gtest_main gmock gmock_main)
  kestro_third_party(${t})
endforeach()
