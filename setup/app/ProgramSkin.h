#pragma once
// How Setup and Uninstall put the toolkit's skin on and take it off: the
// fixed system metrics, the modules kept out of the skin's API hooking, the
// apply options, the skin description from the program's own resources, and
// the caption, menu and scroll-bar metrics written over the loaded schema.
// UI thread only.

#include <cstdint>

namespace Kestro {

// The skin description (an INI resource of the program) for a product id: both
// programs dress the same products alike.
const wchar_t* skinDescriptionFor(int32_t productId);

// Loads the skin description `description` from the running program.
// `hookThreadCreation` false keeps the skin from patching CreateThread (Uninstall's
// workers are plain threads). Records in ModuleInfo whether a skin is active.
void loadProgramSkin(const wchar_t* description, bool hookThreadCreation);

// Unloads the active skin, if any, and detaches every skinned window.
void unloadProgramSkin();

}  // namespace Kestro
