# Draws the customise drag tracker's two cursors (moving a control, copying
# a control) into a source file the tracker makes its cursors of, so that
# only their drawing is kept here.
#   cmake -DOUT=<folder> -P MakeDragCursors.cmake
# Writes OUT/KTPDragCursorBits.inc: for each cursor its hot spot and its AND
# and XOR masks, top row first, as CreateCursor takes them. (Not cursor
# resources: the resource compiler numbers the images of CURSOR statements
# from 1 in every script, and two scripts with cursors linked into one
# program, the resize cursor's being the other, hold the same image twice.)
#
# Both are 32 x 32, monochrome, the hot spot at the arrow's tip: a black
# arrow with the outline of the dragged control below it; the copy cursor
# adds a black badge with a white plus. Every black pixel is ringed by
# white, so that the cursors read on dark and light backgrounds alike; the
# rest is transparent.
cmake_minimum_required(VERSION 3.25)
if(NOT OUT)
  message(FATAL_ERROR "MakeDragCursors.cmake needs -DOUT")
endif()
file(MAKE_DIRECTORY "${OUT}")

set(_size 32)
set(_hot_x 1)
set(_hot_y 1)

# Black: is pixel (x, y) on the arrow, the control's outline or (copy) the
# badge around its plus?
function(is_black kind x y out)
  set(v 0)
  # The arrow's head: a wedge from the tip, 8 pixels wide at row 12.
  if(y GREATER_EQUAL 1 AND y LESS_EQUAL 12 AND x GREATER_EQUAL 1)
    math(EXPR run "3 * (${x} - 1)")
    math(EXPR rise "2 * (${y} - 1)")
    if(run LESS_EQUAL rise)
      set(v 1)
    endif()
  endif()
  # Its tail: two columns running down and to the right.
  if(y GREATER_EQUAL 10 AND y LESS_EQUAL 17)
    math(EXPR left "4 + (${y} - 10) / 2")
    math(EXPR right "${left} + 1")
    if(x GREATER_EQUAL left AND x LESS_EQUAL right)
      set(v 1)
    endif()
  endif()
  # The dragged control: the outline of a button.
  if(x GREATER_EQUAL 10 AND x LESS_EQUAL 22 AND y GREATER_EQUAL 18 AND y LESS_EQUAL 27)
    if(x EQUAL 10 OR x EQUAL 22 OR y EQUAL 18 OR y EQUAL 27)
      set(v 1)
    endif()
  endif()
  if(kind STREQUAL "copy")
    # The badge, its plus left out (the ring makes it white).
    if(x GREATER_EQUAL 19 AND x LESS_EQUAL 29 AND y GREATER_EQUAL 20 AND y LESS_EQUAL 30)
      set(v 1)
      if((x EQUAL 24 AND y GREATER_EQUAL 22 AND y LESS_EQUAL 28) OR
         (y EQUAL 25 AND x GREATER_EQUAL 21 AND x LESS_EQUAL 27))
        set(v 0)
      endif()
    endif()
  endif()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# A string of 8 bits as a number.
function(byte_of bits out)
  set(v 0)
  foreach(i RANGE 7)
    string(SUBSTRING "${bits}" ${i} 1 bit)
    math(EXPR v "${v} * 2 + ${bit}")
  endforeach()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# The bytes of one mask as C text, top row first, each row 4 bytes with the
# leftmost pixel in the highest bit of its first byte.
function(mask_text rows out)
  set(text "")
  foreach(row IN LISTS rows)
    string(APPEND text "\n   ")
    foreach(start 0 8 16 24)
      string(SUBSTRING "${row}" ${start} 8 bits)
      byte_of("${bits}" b)
      math(EXPR b "${b}" OUTPUT_FORMAT HEXADECIMAL)
      string(APPEND text " ${b},")
    endforeach()
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The masks of one kind as C arrays named after it.
function(cursor_text kind name out)
  # The black pixels, one string of 0 and 1 per row, with a blank row and
  # column around them so that the ring never looks outside the strings.
  math(EXPR last "${_size} - 1")
  math(EXPR padded "${_size} + 2")
  string(REPEAT "0" ${padded} blank)
  set(rows "${blank}")
  foreach(y RANGE ${last})
    set(row "0")
    foreach(x RANGE ${last})
      is_black(${kind} ${x} ${y} b)
      string(APPEND row "${b}")
    endforeach()
    list(APPEND rows "${row}0")
  endforeach()
  list(APPEND rows "${blank}")

  # XOR and AND masks, top row first: black (AND 0, XOR 0), white (AND 0,
  # XOR 1), transparent (AND 1, XOR 0). Each row is 32 bits, leftmost pixel
  # in the highest bit of its byte.
  set(xor_rows "")
  set(and_rows "")
  foreach(y RANGE ${last})
    math(EXPR py "${y} + 1")
    math(EXPR below "${y} + 2")
    list(GET rows ${y} r0)
    list(GET rows ${py} r1)
    list(GET rows ${below} r2)
    set(xor_bits "")
    set(and_bits "")
    foreach(x RANGE ${last})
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
    list(APPEND xor_rows "${xor_bits}")
    list(APPEND and_rows "${and_bits}")
  endforeach()
  mask_text("${and_rows}" and_text)
  mask_text("${xor_rows}" xor_text)
  set(${out} "const BYTE k${name}And[128] = {${and_text}\n};\nconst BYTE k${name}Xor[128] = {${xor_text}\n};\n" PARENT_SCOPE)
endfunction()

cursor_text(move DragMove _move)
cursor_text(copy DragCopy _copy)
set(_inc "// Generated by MakeDragCursors.cmake: the customise drag cursors.\n")
string(APPEND _inc "const int kDragCursorSize = ${_size};\nconst POINT kDragCursorHotSpot = {${_hot_x}, ${_hot_y}};\n")
string(APPEND _inc "${_move}${_copy}")
file(WRITE "${OUT}/KTPDragCursorBits.inc.tmp" "${_inc}")
file(COPY_FILE "${OUT}/KTPDragCursorBits.inc.tmp" "${OUT}/KTPDragCursorBits.inc" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}/KTPDragCursorBits.inc.tmp")
