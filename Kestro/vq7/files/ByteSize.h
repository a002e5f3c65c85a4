// The text of a byte count in binary units, as the install-folder page shows
// required and free space: "1023B", "1.50KiB", "10.0KiB", "999KiB",
// "0.97MiB", ... The shown number is cut, not rounded.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <cstdint>

namespace Kestro::vq7 {

tstring format_byte_size(uint64_t size);

}  // namespace Kestro::vq7
