// The packed form of a Windows Installer product code, under which the
// Installer files the product in the registry: the first three groups of the
// GUID reversed, the pairs of the last two groups swapped.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

namespace Kestro::vq7::win32 {

// Accepts the code with or without braces and dashes; on success out holds
// the 32 packed characters (case kept, digits not checked), otherwise out is
// left as it was.
bool pack_product_code(tstring& out, tstring product_code);

}  // namespace Kestro::vq7::win32
