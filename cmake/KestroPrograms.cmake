# The programs a distribution ships are stripped: nearly all of an unstripped
# program is debug information (about 25 MB), which a user downloads for
# nothing. It stays in the build tree, beside the program, for crash
# analysis: build/bin/Setup.exe is what ships and what the tests run,
# build/bin/Setup.exe.debug holds its debug information, and the program's
# debug link names that file, so a debugger finds it when it sits beside it.
# Done when the program is linked, so that the tests run exactly what ships
# and laying down a distribution (a Windows program) needs no tool of ours.
find_program(KESTRO_OBJCOPY NAMES x86_64-w64-mingw32-objcopy REQUIRED)

function(kestro_split_debug_info target)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${KESTRO_OBJCOPY}" --only-keep-debug "$<TARGET_FILE_NAME:${target}>"
            "$<TARGET_FILE_NAME:${target}>.debug"
    COMMAND "${KESTRO_OBJCOPY}" --strip-all "$<TARGET_FILE_NAME:${target}>"
    COMMAND "${KESTRO_OBJCOPY}" --add-gnu-debuglink=$<TARGET_FILE_NAME:${target}>.debug
            "$<TARGET_FILE_NAME:${target}>"
    WORKING_DIRECTORY "$<TARGET_FILE_DIR:${target}>"
    COMMENT "Moving the debug information of ${target} into $<TARGET_FILE_NAME:${target}>.debug"
    VERBATIM)
endfunction()

# The programs that run elevated take no library from beside themselves.
# Windows binds the libraries of an import table before any code of the
# program runs, searching the program's folder first for those it does not
# know, and their initialisation loads others the same way: comctl32 loads the
# theme library while it initialises. So such a program imports at load time
# only libraries whose initialisation loads nothing by name; the common
# controls and dialogs (comdlg32 imports comctl32) are delay-loaded, bound at
# their first call, and the program's own entry point
# (platform/app/ProgramEntry.cpp) narrows the library search to the system
# folder before the C runtime starts. The delay-import libraries are made
# from mingw-w64's import libraries and found before them on the program's
# link line, so every "-lcomctl32" of the libraries it links takes them.
find_program(KESTRO_DLLTOOL NAMES x86_64-w64-mingw32-dlltool REQUIRED)
find_program(KESTRO_NM NAMES x86_64-w64-mingw32-nm REQUIRED)
set(KESTRO_DELAYED_LIBRARIES comctl32 comdlg32)
set(KESTRO_DELAY_IMPORTS_DIR "${CMAKE_BINARY_DIR}/delay-imports")

set(_delay_outputs)
foreach(_library IN LISTS KESTRO_DELAYED_LIBRARIES)
  find_file(_import_${_library} NAMES lib${_library}.a PATHS /usr/x86_64-w64-mingw32/lib NO_DEFAULT_PATH REQUIRED)
  set(_out "${KESTRO_DELAY_IMPORTS_DIR}/lib${_library}.a")
  add_custom_command(OUTPUT "${_out}"
    COMMAND "${CMAKE_COMMAND}" -DNM=${KESTRO_NM} -DDLLTOOL=${KESTRO_DLLTOOL} -DLIBRARY=${_library}
            -DIMPORTS=${_import_${_library}} -DOUTPUT=${_out} -P "${CMAKE_CURRENT_LIST_DIR}/KestroDelayImport.cmake"
    DEPENDS "${_import_${_library}}" "${CMAKE_CURRENT_LIST_DIR}/KestroDelayImport.cmake"
    COMMENT "Making the delay-import library of ${_library}"
    VERBATIM)
  list(APPEND _delay_outputs "${_out}")
endforeach()
add_custom_target(kestro_delay_imports DEPENDS ${_delay_outputs})

function(kestro_restrict_library_search target)
  target_sources(${target} PRIVATE "${PROJECT_SOURCE_DIR}/platform/app/ProgramEntry.cpp")
  target_link_options(${target} PRIVATE "-Wl,--entry=kestroProgramEntry")
  target_link_directories(${target} BEFORE PRIVATE "${KESTRO_DELAY_IMPORTS_DIR}")
  add_dependencies(${target} kestro_delay_imports)
  # A change of the delay-import libraries relinks the program.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS
    "${KESTRO_DELAY_IMPORTS_DIR}/libcomctl32.a" "${KESTRO_DELAY_IMPORTS_DIR}/libcomdlg32.a")
endfunction()
