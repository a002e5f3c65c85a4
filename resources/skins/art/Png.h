// Writes 8-bit RGBA PNG files (colour type 6), or RGB ones (type 2) for
// images keyed by a transparent colour, whose readers must not take them for
// alpha images, with the host's zlib: each row
// gets the filter that makes it smallest, the stream is deflated at level 9.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skinart {

// rgba: width x height x 4 bytes, top row first; keepAlpha FALSE drops the
// fourth byte. Throws on I/O failure.
void WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba,
              bool keepAlpha = true);

}  // namespace skinart
