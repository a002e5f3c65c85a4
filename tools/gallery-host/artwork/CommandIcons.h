#pragma once
// The gallery host's command icons: a small flat set (new, open, save,
// print, undo, delete, search, settings, then cut, copy, paste, redo) drawn
// by coverage at any size from one 16-unit design, so 16, 24 and 32 pixels
// come from the same drawing.
// No image file: the pixels are made when asked for. Any thread.

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace galleryhost {

struct CommandIcon {
  UINT id;                     // the command id the icon registry keys it by
  const wchar_t* name;         // "Save"
  const wchar_t* description;  // a tip's description line
};

// The set, in toolbar order.
const std::vector<CommandIcon>& commandIcons();

// The icon's pixels at size x size: 0xAARRGGBB straight alpha, top row first.
std::vector<uint32_t> drawCommandIcon(UINT id, int size);

// A letter as a command icon (B bold, I italic, U underlined) at size x
// size in the colour given (0xAARRGGBB straight alpha, top row first),
// drawn by GDI text: dark, with a light halo around its strokes, so that it
// reads on a light face and on a dark one alike. Empty pixels on failure.
std::vector<uint32_t> drawLetterIcon(wchar_t letter, int size, bool bold, bool italic, bool underline,
                                     uint32_t colour);

// Lays a light halo under an icon's dark ink (size x size pixels,
// 0xAARRGGBB straight alpha): white, spread a pixel (two from 32 pixels)
// around every stroke darker than a relative luminance of 0.3, so that the
// icon reads on a dark face too; on a light face the halo does not show.
void addLightHalo(std::vector<uint32_t>& pixels, int size);

// The same as a 32-bit bottom-up DIB section with straight alpha (the icon
// handles premultiply it themselves); the caller owns it. Null on failure.
HBITMAP commandIconBitmap(UINT id, int size);

// Pixels of size x size (0xAARRGGBB straight alpha, top row first) as such
// a DIB section; the caller owns it. Null on failure.
HBITMAP iconPixelsBitmap(const std::vector<uint32_t>& pixels, int size);

// The gallery's program icon (a blue tile with a written page) at size x
// size, for the frames the pages show; the caller destroys it. Null on
// failure.
HICON writerIcon(int size);

}  // namespace galleryhost
