# Draws the programs' icons and banner bitmaps from vector shapes with
# ImageMagick, so that no image file is kept in the source tree.
#   cmake -DCONVERT=<convert> -DOUT=<folder> -P MakeArt.cmake
# Writes: varlo.ico, alert_*.ico (16, 32 and 48 px each) and the 24-bit
# banners banner_setup.bmp (light, for dark title text) and
# banner_uninstall.bmp (dark, for white heading text).
cmake_minimum_required(VERSION 3.25)
if(NOT CONVERT OR NOT OUT)
  message(FATAL_ERROR "MakeArt.cmake needs -DCONVERT and -DOUT")
endif()
file(MAKE_DIRECTORY "${OUT}/parts")

function(run)
  execute_process(COMMAND "${CONVERT}" ${ARGN} RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "convert failed (${rc}): ${err}\n${ARGN}")
  endif()
endfunction()

# Brand colours.
set(BLUE_LIGHT "#2F6FB8")
set(BLUE_DARK "#123C70")
set(TEAL "#5CD0DE")

# A master drawing at 256 px, then the three sizes resized from it and packed
# into one icon file, smallest first.
function(make_icon name)
  set(master "${OUT}/parts/${name}-256.png")
  run(${ARGN} "PNG32:${master}")
  set(sizes)
  foreach(px 16 32 48)
    set(part "${OUT}/parts/${name}-${px}.png")
    # A light sharpening keeps the strokes crisp at 16 px.
    run("${master}" -filter Lanczos -resize ${px}x${px} -unsharp 0x0.6+0.6+0 "PNG32:${part}")
    list(APPEND sizes "${part}")
  endforeach()
  run(${sizes} "${OUT}/${name}.ico")
endfunction()

# The Varlo mark: a rounded blue square with a white V holding a teal lens.
set(VARLO_MARK
  -size 256x256 gradient:${BLUE_LIGHT}-${BLUE_DARK}
  ( -size 256x256 xc:black -fill white -draw "roundrectangle 10,10 245,245 52,52" )
  -alpha off -compose CopyOpacity -composite -compose Over
  -fill none -stroke white -strokewidth 30
  -draw "stroke-linecap round stroke-linejoin round polyline 62,74 128,190 194,74"
  -stroke none -fill ${TEAL} -draw "circle 128,98 128,118")
make_icon(varlo ${VARLO_MARK})

# Message-box icons. A round badge of a colour with a white sign.
set(BADGE -size 256x256 xc:none -stroke none)
make_icon(alert_error ${BADGE}
  -fill "#C4262E" -draw "circle 128,128 128,10"
  -fill none -stroke white -strokewidth 30
  -draw "stroke-linecap round line 84,84 172,172 line 172,84 84,172")
make_icon(alert_information ${BADGE}
  -fill "#1E66BE" -draw "circle 128,128 128,10"
  -fill white -draw "circle 128,72 128,90"
  -draw "roundrectangle 112,106 144,200 10,10")
make_icon(alert_question ${BADGE}
  -fill "#1E66BE" -draw "circle 128,128 128,10"
  -fill none -stroke white -strokewidth 28
  -draw "stroke-linecap round stroke-linejoin round path 'M 88,96 A 40,40 0 1 1 148,130 L 128,146 L 128,160'"
  -stroke none -fill white -draw "circle 128,198 128,215")
make_icon(alert_warning -size 256x256 xc:none
  -fill "#F2B822" -stroke "#F2B822" -strokewidth 24
  -draw "stroke-linejoin round polygon 128,22 238,228 18,228"
  -stroke none -fill "#2B2B2B"
  -draw "roundrectangle 114,82 142,170 10,10" -draw "circle 128,200 128,216")
# Shield for actions that need administrator rights.
make_icon(alert_shield -size 256x256 xc:none -stroke none
  -fill "#1E66BE" -draw "path 'M 128,12 L 228,48 L 228,124 C 228,190 180,226 128,246 C 76,226 28,190 28,124 L 28,48 Z'"
  -fill "#F2B822" -draw "path 'M 128,12 L 228,48 L 228,124 L 128,124 Z'"
  -draw "path 'M 128,124 L 28,124 C 28,190 76,226 128,246 Z'")
# A generic program window.
make_icon(alert_application -size 256x256 xc:none -stroke none
  -fill "#5A6B7D" -draw "roundrectangle 14,30 242,226 18,18"
  -fill white -draw "rectangle 30,78 226,210"
  -fill "#DDE6F0" -draw "rectangle 44,94 210,108" -draw "rectangle 44,122 170,136"
  -fill "#E35D5D" -draw "circle 214,54 214,64")
# The operating system: a display on a stand.
make_icon(alert_system -size 256x256 xc:none -stroke none
  -fill "#3B4A5A" -draw "roundrectangle 12,30 244,190 14,14"
  -fill "#3F8FD8" -draw "rectangle 28,46 228,174"
  -fill "#3B4A5A" -draw "polygon 104,190 152,190 164,224 92,224"
  -draw "roundrectangle 70,220 186,236 6,6")

# Banners: 498 x 67 px, the size of the 332 x 41 dialog-unit banner at 96 DPI
# with the 8-point dialog font; other sizes are stretched with halftone.
# The mark sits at the right end, softened, so a long title may run over it.
run(-size 256x256 ${VARLO_MARK} -resize 52x52 "PNG32:${OUT}/parts/mark-52.png")
run(-size 67x498 "gradient:#FFFFFF-#E3ECF6" -rotate -90
  -fill "#D5E2F1" -draw "polygon 330,0 498,0 498,67 290,67"
  -fill "#2F6FB8" -draw "rectangle 0,64 498,66"
  ( "${OUT}/parts/mark-52.png" -channel A -evaluate multiply 0.9 +channel ) -geometry +434+7 -composite
  -alpha off -type TrueColor "BMP3:${OUT}/banner_setup.bmp")
run(-size 67x498 "gradient:#1A4C86-#0C2A4F" -rotate -90
  -fill "#163F70" -draw "polygon 330,0 498,0 498,67 290,67"
  -fill "${TEAL}" -draw "rectangle 0,64 498,66"
  ( "${OUT}/parts/mark-52.png" -channel A -evaluate multiply 0.9 +channel ) -geometry +434+7 -composite
  -alpha off -type TrueColor "BMP3:${OUT}/banner_uninstall.bmp")
