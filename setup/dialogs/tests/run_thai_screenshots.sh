#!/usr/bin/env bash
# Thai goes through Wine's complex-script path, which draws with the dialog
# face alone (no font linking), so its screenshots are taken in a prefix of
# their own whose dialog faces are switched to a Thai face; the build's own
# prefix keeps Tahoma for every other test running beside this one.
#   run_thai_screenshots.sh TOOLS_DIR BUILD_DIR PROGRAM
set -euo pipefail
tools=$1 build=$2 program=$3
prefix_home="$build/wine-thai"
"$tools/wine-harness" script-font "$prefix_home" thai < /dev/null > /dev/null 2>&1
trap '"$tools/wine-harness" stop "$prefix_home" > /dev/null 2>&1' EXIT
"$tools/wine-run" "$prefix_home" "$program" --gtest_color=no --gtest_filter='DialogScreenshots.Thai'
