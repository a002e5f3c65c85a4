# Draws the toolkit's resize cursor (9972: a control's width is dragged in
# customise mode) and writes the resource script that puts it into every
# program linking the command bars, so that only its drawing is kept here.
#   cmake -DOUT=<folder> -P MakeResizeCursor.cmake
# Writes OUT/resize_cursor.hex (the cursor file's bytes as Intel HEX text:
# CMake writes no zero bytes, the build's objcopy turns it into
# OUT/resize_cursor.cur) and OUT/resize_cursor.rc.
#
# The cursor is 32 x 32, monochrome: a black vertical bar with a black
# double arrow across it, every black pixel ringed by white so that it reads
# on dark and light backgrounds alike; the rest is transparent.
cmake_minimum_required(VERSION 3.25)
if(NOT OUT)
  message(FATAL_ERROR "MakeResizeCursor.cmake needs -DOUT")
endif()
file(MAKE_DIRECTORY "${OUT}")

set(_size 32)
set(_hot_x 15)
set(_hot_y 15)

# Black: is pixel (x, y) on the bar, the shaft or an arrowhead?
function(is_black x y out)
  set(v 0)
  # The bar: two columns through the hot spot.
  if(x GREATER_EQUAL 15 AND x LESS_EQUAL 16 AND y GREATER_EQUAL 7 AND y LESS_EQUAL 24)
    set(v 1)
  endif()
  # The shaft: two rows through the hot spot.
  if(y GREATER_EQUAL 15 AND y LESS_EQUAL 16 AND x GREATER_EQUAL 5 AND x LESS_EQUAL 26)
    set(v 1)
  endif()
  # The arrowheads: tips at x 3 and 28, 6 pixels deep.
  if(x GREATER_EQUAL 3 AND x LESS_EQUAL 8)
    math(EXPR d "${x} - 3")
  elseif(x GREATER_EQUAL 23 AND x LESS_EQUAL 28)
    math(EXPR d "28 - ${x}")
  else()
    set(d -1)
  endif()
  if(d GREATER_EQUAL 0)
    math(EXPR top "15 - ${d}")
    math(EXPR bottom "16 + ${d}")
    if(y GREATER_EQUAL top AND y LESS_EQUAL bottom)
      set(v 1)
    endif()
  endif()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# The black pixels, one string of 0 and 1 per row, with a blank row and
# column around them so that the ring never looks outside the strings.
math(EXPR _last "${_size} - 1")
math(EXPR _padded "${_size} + 2")
string(REPEAT "0" ${_padded} _blank)
set(_rows "${_blank}")
foreach(y RANGE ${_last})
  set(row "0")
  foreach(x RANGE ${_last})
    is_black(${x} ${y} b)
    string(APPEND row "${b}")
  endforeach()
  list(APPEND _rows "${row}0")
endforeach()
list(APPEND _rows "${_blank}")

# XOR and AND masks, top row first: black (AND 0, XOR 0), white (AND 0,
# XOR 1), transparent (AND 1, XOR 0). Each row is 32 bits, leftmost pixel in
# the highest bit of its byte.
set(_xor_rows "")
set(_and_rows "")
foreach(y RANGE ${_last})
  math(EXPR py "${y} + 1")
  math(EXPR above "${y}")
  math(EXPR below "${y} + 2")
  list(GET _rows ${above} r0)
  list(GET _rows ${py} r1)
  list(GET _rows ${below} r2)
  set(xor_bits "")
  set(and_bits "")
  foreach(x RANGE ${_last})
    math(EXPR px "${x} + 1")
    string(SUBSTRING "${r1}" ${px} 1 b)
    if(b)
      string(APPEND xor_bits "0")
      string(APPEND and_bits "0")
    else()
      # White where a black pixel touches, sideways or corner to corner.
      string(SUBSTRING "${r0}" ${x} 3 n0)
      string(SUBSTRING "${r1}" ${x} 3 n1)
      string(SUBSTRING "${r2}" ${x} 3 n2)
      if("${n0}${n1}${n2}" MATCHES "1")
        string(APPEND xor_bits "1")
        string(APPEND and_bits "0")
      else()
        string(APPEND xor_bits "0")
        string(APPEND and_bits "1")
      endif()
    endif()
  endforeach()
  list(APPEND _xor_rows "${xor_bits}")
  list(APPEND _and_rows "${and_bits}")
endforeach()

# A string of 8 bits as a number.
function(byte_of bits out)
  set(v 0)
  foreach(i RANGE 7)
    string(SUBSTRING "${bits}" ${i} 1 bit)
    math(EXPR v "${v} * 2 + ${bit}")
  endforeach()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# The bytes of one mask, bottom row first (a DIB is stored bottom-up).
function(mask_bytes rows out)
  set(bytes "")
  list(REVERSE rows)
  foreach(row IN LISTS rows)
    foreach(start 0 8 16 24)
      string(SUBSTRING "${row}" ${start} 8 bits)
      byte_of("${bits}" b)
      list(APPEND bytes ${b})
    endforeach()
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()
mask_bytes("${_xor_rows}" _xor_bytes)
mask_bytes("${_and_rows}" _and_bytes)

include("${CMAKE_CURRENT_LIST_DIR}/../../../cmake/KestroIntelHex.cmake")

# The file: the directory (reserved, type 2 = cursor, one entry), the entry
# (width, height, colours, reserved, hot spot x and y, the image's size and
# offset), then the image: BITMAPINFOHEADER (height doubled for the two
# masks), two colours (black, white), the XOR mask, the AND mask.
math(EXPR _mask_size "${_size} * ${_size} / 8")
math(EXPR _image_size "40 + 8 + 2 * ${_mask_size}")
math(EXPR _height2 "${_size} * 2")
kestro_le_bytes(${_hot_x} 2 _hx)
kestro_le_bytes(${_hot_y} 2 _hy)
kestro_le_bytes(${_image_size} 4 _isize)
kestro_le_bytes(${_size} 4 _w)
kestro_le_bytes(${_height2} 4 _h)
set(_bytes 0 0 2 0 1 0
  ${_size} ${_size} 2 0 ${_hx} ${_hy} ${_isize} 22 0 0 0
  40 0 0 0 ${_w} ${_h} 1 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
  0 0 0 0 255 255 255 0
  ${_xor_bytes} ${_and_bytes})

kestro_intel_hex(_bytes _hex)

# The resource compiler is not told about the cursor file the script names,
# so the script carries a digest of it: a changed drawing changes the script
# and the resource object is made again.
string(MD5 _digest "${_hex}")
set(_rc "// Generated by MakeResizeCursor.cmake: the toolkit's resize cursor.\n")
string(APPEND _rc "9972 CURSOR \"${OUT}/resize_cursor.cur\"\n")
string(APPEND _rc "// drawing ${_digest}\n")
foreach(_file hex rc)
  if(_file STREQUAL "hex")
    set(_text "${_hex}")
  else()
    set(_text "${_rc}")
  endif()
  file(WRITE "${OUT}/resize_cursor.${_file}.tmp" "${_text}")
  file(COPY_FILE "${OUT}/resize_cursor.${_file}.tmp" "${OUT}/resize_cursor.${_file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}/resize_cursor.${_file}.tmp")
endforeach()
