# Draws the menu bar's four system-command glyphs (bitmap 9102: restore,
# minimise, maximise, close, 16 x 16 each, side by side) and writes the
# resource script that puts them into every program linking the command
# bars, so that only their drawing is kept here.
#   cmake -DOUT=<folder> -P MakeSysCommandGlyphs.cmake
# Writes OUT/syscommand_glyphs.hex (the bitmap file's bytes as Intel HEX
# text: CMake writes no zero bytes, the build's objcopy turns it into
# OUT/syscommand_glyphs.bmp) and OUT/syscommand_glyphs.rc.
#
# 32 bits a pixel with alpha: the strokes are one dark grey, fully opaque,
# on whole pixels; everything else is transparent, so the glyphs sit on any
# background the looks draw.
cmake_minimum_required(VERSION 3.25)
if(NOT OUT)
  message(FATAL_ERROR "MakeSysCommandGlyphs.cmake needs -DOUT")
endif()
file(MAKE_DIRECTORY "${OUT}")

set(_cell 16)
set(_cells 4)
math(EXPR _width "${_cell} * ${_cells}")
set(_ink_b 48)
set(_ink_g 40)
set(_ink_r 40)

# Inside the outline of a window from (l, t) to (r, b) with a title bar two
# pixels deep.
function(on_window x y l t r b out)
  set(v 0)
  if(x GREATER_EQUAL l AND x LESS_EQUAL r AND y GREATER_EQUAL t AND y LESS_EQUAL b)
    math(EXPR t2 "${t} + 1")
    if(x EQUAL l OR x EQUAL r OR y EQUAL b OR y LESS_EQUAL t2)
      set(v 1)
    endif()
  endif()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# Is pixel (x, y) of glyph g inked?
function(is_ink g x y out)
  set(v 0)
  if(g EQUAL 0)
    # Restore: a window in front, the corner of another behind it.
    on_window(${x} ${y} 3 6 10 12 front)
    on_window(${x} ${y} 6 3 13 9 back)
    # The one behind shows only where the front one does not cover it.
    set(covered 0)
    if(x GREATER_EQUAL 3 AND x LESS_EQUAL 10 AND y GREATER_EQUAL 6 AND y LESS_EQUAL 12)
      set(covered 1)
    endif()
    if(front OR (back AND NOT covered))
      set(v 1)
    endif()
  elseif(g EQUAL 1)
    # Minimise: a bar where the window would sit on the task bar.
    if(x GREATER_EQUAL 4 AND x LESS_EQUAL 11 AND y GREATER_EQUAL 11 AND y LESS_EQUAL 12)
      set(v 1)
    endif()
  elseif(g EQUAL 2)
    # Maximise: one window filling the cell.
    on_window(${x} ${y} 3 3 12 12 v)
  else()
    # Close: two crossing strokes two pixels wide.
    math(EXPR d1 "${x} - ${y}")
    math(EXPR d2 "${x} + ${y} - 15")
    if(x GREATER_EQUAL 4 AND x LESS_EQUAL 11 AND y GREATER_EQUAL 4 AND y LESS_EQUAL 11)
      if((d1 GREATER_EQUAL 0 AND d1 LESS_EQUAL 1) OR (d2 GREATER_EQUAL -1 AND d2 LESS_EQUAL 0))
        set(v 1)
      endif()
    endif()
  endif()
  set(${out} ${v} PARENT_SCOPE)
endfunction()

# Little-endian bytes of a 16- or 32-bit value.
function(le value count out)
  set(bytes "")
  foreach(i RANGE 1 ${count})
    math(EXPR b "${value} % 256")
    math(EXPR value "${value} / 256")
    list(APPEND bytes ${b})
  endforeach()
  set(${out} "${bytes}" PARENT_SCOPE)
endfunction()

# The pixels, bottom row first (a DIB is stored bottom-up), BGRA.
set(_pixels "")
math(EXPR _last_row "${_cell} - 1")
math(EXPR _last_cell "${_cells} - 1")
math(EXPR _last_x "${_cell} - 1")
foreach(row RANGE ${_last_row})
  math(EXPR y "${_last_row} - ${row}")
  foreach(g RANGE ${_last_cell})
    foreach(x RANGE ${_last_x})
      is_ink(${g} ${x} ${y} ink)
      if(ink)
        list(APPEND _pixels ${_ink_b} ${_ink_g} ${_ink_r} 255)
      else()
        list(APPEND _pixels 0 0 0 0)
      endif()
    endforeach()
  endforeach()
endforeach()

# The file: BITMAPFILEHEADER (type "BM", size, reserved, offset of the
# pixels), BITMAPINFOHEADER (40 bytes: width, height, one plane, 32 bits,
# BI_RGB, the pixels' size), then the pixels. The resource compiler drops
# the file header.
math(EXPR _pixel_size "${_width} * ${_cell} * 4")
math(EXPR _file_size "14 + 40 + ${_pixel_size}")
le(${_file_size} 4 _fsize)
le(${_width} 4 _w)
le(${_cell} 4 _h)
le(${_pixel_size} 4 _psize)
set(_bytes 66 77 ${_fsize} 0 0 0 0 54 0 0 0
  40 0 0 0 ${_w} ${_h} 1 0 32 0 0 0 0 0 ${_psize} 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0
  ${_pixels})

# Intel HEX: records of up to 16 bytes, each with its address and checksum;
# an extended-address record before every 64 KiB would be needed only past
# 0xFFFF, which the bitmap never reaches.
function(hex2 value out)
  math(EXPR h "${value}" OUTPUT_FORMAT HEXADECIMAL)
  string(SUBSTRING "${h}" 2 -1 h)
  string(LENGTH "${h}" n)
  if(n EQUAL 1)
    set(h "0${h}")
  endif()
  string(TOUPPER "${h}" h)
  set(${out} "${h}" PARENT_SCOPE)
endfunction()
set(_hex "")
list(LENGTH _bytes _count)
set(_address 0)
while(_address LESS _count)
  math(EXPR _end "${_address} + 16")
  if(_end GREATER _count)
    set(_end ${_count})
  endif()
  math(EXPR _length "${_end} - ${_address}")
  math(EXPR _hi "${_address} / 256")
  math(EXPR _lo "${_address} % 256")
  math(EXPR _sum "${_length} + ${_hi} + ${_lo}")
  hex2(${_length} _l)
  hex2(${_hi} _a1)
  hex2(${_lo} _a2)
  set(_record ":${_l}${_a1}${_a2}00")
  math(EXPR _last_byte "${_end} - 1")
  foreach(i RANGE ${_address} ${_last_byte})
    list(GET _bytes ${i} b)
    math(EXPR _sum "${_sum} + ${b}")
    hex2(${b} _b)
    string(APPEND _record "${_b}")
  endforeach()
  math(EXPR _check "(256 - ${_sum} % 256) % 256")
  hex2(${_check} _c)
  string(APPEND _hex "${_record}${_c}\n")
  set(_address ${_end})
endwhile()
string(APPEND _hex ":00000001FF\n")

# The resource compiler is not told about the bitmap file the script names,
# so the script carries a digest of it: a changed drawing changes the script
# and the resource object is made again.
string(MD5 _digest "${_hex}")
set(_rc "// Generated by MakeSysCommandGlyphs.cmake: the menu bar's system-command glyphs.\n")
string(APPEND _rc "9102 BITMAP \"${OUT}/syscommand_glyphs.bmp\"\n")
string(APPEND _rc "// drawing ${_digest}\n")
foreach(_file hex rc)
  if(_file STREQUAL "hex")
    set(_text "${_hex}")
  else()
    set(_text "${_rc}")
  endif()
  file(WRITE "${OUT}/syscommand_glyphs.${_file}.tmp" "${_text}")
  file(COPY_FILE "${OUT}/syscommand_glyphs.${_file}.tmp" "${OUT}/syscommand_glyphs.${_file}" ONLY_IF_DIFFERENT)
  file(REMOVE "${OUT}/syscommand_glyphs.${_file}.tmp")
endforeach()
