# Monochrome cursors drawn at build time: the masks of a cursor whose black
# pixels a function answers, every black pixel ringed by white so that the
# cursor reads on dark and light backgrounds alike; the rest transparent.

# kestro_cursor_masks(size black xor_out and_out [leading...]): calls
# black(leading... x y out) for every pixel (out: 1 for black) and sets
# xor_out and and_out to the rows of the XOR and AND masks, top row first,
# each a string of size 0s and 1s: black (AND 0, XOR 0), white (AND 0,
# XOR 1), transparent (AND 1, XOR 0).
function(kestro_cursor_masks size black xor_out and_out)
  # The black pixels, with a blank row and column around them so that the
  # ring never looks outside the strings.
  math(EXPR last "${size} - 1")
  math(EXPR padded "${size} + 2")
  string(REPEAT "0" ${padded} blank)
  set(rows "${blank}")
  foreach(y RANGE ${last})
    set(row "0")
    foreach(x RANGE ${last})
      cmake_language(CALL ${black} ${ARGN} ${x} ${y} b)
      string(APPEND row "${b}")
    endforeach()
    list(APPEND rows "${row}0")
  endforeach()
  list(APPEND rows "${blank}")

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
  set(${xor_out} "${xor_rows}" PARENT_SCOPE)
  set(${and_out} "${and_rows}" PARENT_SCOPE)
endfunction()

# A string of 8 bits (highest first) as a number.
function(kestro_byte_of bits out)
  set(v 0)
  foreach(i RANGE 7)
    string(SUBSTRING "${bits}" ${i} 1 bit)
    math(EXPR v "${v} * 2 + ${bit}")
  endforeach()
  set(${out} ${v} PARENT_SCOPE)
endfunction()
