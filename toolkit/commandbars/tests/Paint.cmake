# Paint tests of toolkit/commandbars, and the shared test look.

# The look every command-bar test measures with: fixed sizes, plain fills
# and counters of what it drew (testkit/CommandBarsTestTheme.h).
add_library(commandbars_test_theme STATIC testkit/CommandBarsTestTheme.cpp)
target_link_libraries(commandbars_test_theme PUBLIC toolkit_commandbars)
