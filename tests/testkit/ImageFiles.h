#pragma once
// Picture files made in code, for tests and for the gallery's artwork, so
// that no binary picture is kept in the tree. Each function returns the
// bytes of a whole file. Pixels come as an Image whose pixels are
// 0xAARRGGBB with straight alpha, top row first.
//
// The encoders compress nothing, so they need no compressor: PNG data goes
// in stored deflate blocks, GIF data in 9-bit LZW codes with a clear code
// often enough that the code width never grows. The files whose headers
// claim what their data does not hold are for tests of hostile input.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "tests/testkit/testkit.h"

namespace testkit {

// width x height pixels of one colour (0xAARRGGBB).
Image solidImage(int width, int height, std::uint32_t argb);

// A 24-bit bottom-up BMP; alpha is dropped.
std::string bmpFile(const Image& image);

// A 32-bit RGBA PNG.
std::string pngFile(const Image& image);
// An opaque width x height PNG whose pixel (x, y) is pixel(x, y).
std::string pngFileOf(int width, int height, const std::function<COLORREF(int, int)>& pixel);
// A PNG whose header claims width x height; its pixel data is a few bytes.
std::string pngFileClaiming(ULONG width, ULONG height);

// An icon file of one 32-bit image; its AND mask is clear, so alpha decides
// what shows.
std::string icoFile(const Image& image);
// An icon file whose one entry claims what no icon has: the entry's image
// header says cxImage by cyImage pixels; nBytes is the entry's byte count
// (bytes beyond the file when larger than what follows).
std::string icoFileClaiming(LONG cxImage, LONG cyImage, DWORD nBytes);

struct GifImageFrame {
  std::vector<std::uint8_t> indices;  // width x height palette indices, top row first
  int delay;                          // hundredths of a second; -1: no control block
};
// A GIF89a that loops for ever, its frames the whole screen each, over one
// global palette (0x00RRGGBB; the first 256 colours are used, and the table
// is padded with black to a power of two of at least 2). Indices beyond the
// table are the decoder's to judge.
std::string gifFile(int width, int height, const std::vector<std::uint32_t>& palette,
                    const std::vector<GifImageFrame>& frames);

}  // namespace testkit
