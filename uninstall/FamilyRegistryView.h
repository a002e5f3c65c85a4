#pragma once
// The family's keys live in the 32-bit registry view: every read of them here
// names that view.

#include "setup/install/RegistryHelpers.h"

namespace Kestro {

inline constexpr BYTE kView32 = registryViewByte(vq7::RegistryView::Wow32);

}  // namespace Kestro
