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
