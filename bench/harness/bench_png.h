#pragma once
// The images the figures decode, encoded by libpng from pixels each figure
// makes in code, so that no artwork is kept in the tree.
#include <png.h>

#include <vector>

namespace bench {

// pixels: width x height RGBA, rows top down with no padding.
inline std::vector<unsigned char> encodeRgbaPng(const std::vector<unsigned char>& pixels, int width, int height) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
  std::vector<unsigned char> out(size);
  png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
  out.resize(size);
  return out;
}

}  // namespace bench
