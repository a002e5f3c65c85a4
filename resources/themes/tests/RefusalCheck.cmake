# Runs the theme generator on broken themes and requires each to fail with a
# message naming what is wrong. Every case is the product description with a
# line or two added (a later line wins), or a required list naming an image
# that is not drawn.
#   cmake -DTHEMEART=... -DSOURCE=resources/themes -DWORK=dir -P RefusalCheck.cmake
cmake_minimum_required(VERSION 3.20)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(READ "${SOURCE}/KestroTheme.theme" _product)

# name | lines added to the description | required list ("" for the real one) | expected message
set(_cases
  "states|size.TOOLBARBUTTONS22 = 24 x 87||TOOLBARBUTTONS22: height 87 is not a whole number of its 4 states"
  "magenta|pressed.fill = #FF00FF||TOOLBARBUTTONS22: magenta drawn at"
  "missing||NOSUCHIMAGE|NOSUCHIMAGE: a required image"
  "hash|Window/AR = 1 2 3\nWindow/B1 = 4 5 6||\\[Window\\] B1: shares the key hash of \\[Window\\] AR"
  "margins|size.TOOLBARBUTTONS22 = 16 x 88||TOOLBARBUTTONS22: 16 x 22 leaves nothing between its sizing margins"
  "radius|radius = 10||TOOLBARBUTTONS22 state 0 \\(hot\\): varies between its sizing margins"
  "alike|checkedHot.fill = #DCE9F8\ncheckedHot.border = #2F6FB8||states checked and checkedHot look alike"
  "hues|context.chroma = 0.02||context hues: two headers lie")

# A run of the unbroken description must pass, or every refusal proves nothing.
execute_process(COMMAND "${THEMEART}" --out "${WORK}/good" --rc "${WORK}/good.rc"
                        --required "${SOURCE}/RequiredImages.txt" "${SOURCE}/KestroTheme.theme"
                RESULT_VARIABLE _code ERROR_VARIABLE _err)
if(NOT _code EQUAL 0)
  message(FATAL_ERROR "the product theme itself is refused: ${_err}")
endif()

set(_failed 0)
foreach(_case IN LISTS _cases)
  string(REPLACE "|" ";" _fields "${_case}")
  list(GET _fields 0 _name)
  list(GET _fields 1 _lines)
  list(GET _fields 2 _required)
  list(GET _fields 3 _expected)
  string(REPLACE "\\n" "\n" _lines "${_lines}")
  file(WRITE "${WORK}/${_name}.theme" "${_product}\n${_lines}\n")
  set(_list "${SOURCE}/RequiredImages.txt")
  if(_required)
    set(_list "${WORK}/${_name}.required")
    file(WRITE "${_list}" "TOOLBARBUTTONS22\n${_required}\n")
  endif()
  execute_process(COMMAND "${THEMEART}" --out "${WORK}/${_name}" --rc "${WORK}/${_name}.rc" --required "${_list}"
                          "${WORK}/${_name}.theme"
                  RESULT_VARIABLE _code ERROR_VARIABLE _err)
  if(_code EQUAL 0)
    message(SEND_ERROR "${_name}: the generator accepted it")
    set(_failed 1)
  elseif(NOT _err MATCHES "${_expected}")
    message(SEND_ERROR "${_name}: refused, but not for the expected reason '${_expected}':\n${_err}")
    set(_failed 1)
  elseif(EXISTS "${WORK}/${_name}.rc")
    message(SEND_ERROR "${_name}: refused, yet wrote its resource script")
    set(_failed 1)
  else()
    message(STATUS "${_name}: refused: ${_err}")
  endif()
endforeach()
# A flat theme without one of its palette colours names the first key that
# lacks a value.
file(READ "${SOURCE}/flat/FlatWhite.theme" _flat)
string(REGEX REPLACE "\nflat\\.accent = [^\n]*" "" _flat "${_flat}")
file(WRITE "${WORK}/flat.theme" "${_flat}")
execute_process(COMMAND "${THEMEART}" --out "${WORK}/flat" --rc "${WORK}/flat.rc" "${WORK}/flat.theme"
                RESULT_VARIABLE _code ERROR_VARIABLE _err)
if(_code EQUAL 0 OR NOT _err MATCHES "\\[TabManager\\] ButtonSelected: no value in .*flat\\.accent")
  message(SEND_ERROR "flat: a flat theme without its accent was not refused as it should be:\n${_err}")
  set(_failed 1)
endif()

if(_failed)
  message(FATAL_ERROR "a broken theme was not refused as it should be")
endif()
