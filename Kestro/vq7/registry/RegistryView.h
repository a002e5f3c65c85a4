// The registry view an access names, as our own code speaks of it. The
// programs were 32-bit programs: the product family's keys, the options and
// every access that names no view live in the 32-bit view (WOW6432Node), so
// Wow32 is the view to take unless a step says otherwise.
//
// The utilities keep the flag forms their callers know (a REGSAM view flag,
// the setup helpers' view byte, the key object's flag); code says which view
// it means with this enumeration and converts at that call. Header-only, so
// that test helpers can share it without linking the library.
#pragma once

#include <windows.h>

namespace Kestro::vq7 {

enum class RegistryView { Wow32, Wow64 };

// KEY_WOW64_32KEY or KEY_WOW64_64KEY, for an access mask.
constexpr REGSAM registry_view_flag(RegistryView view)
{
    return view == RegistryView::Wow64 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
}

}  // namespace Kestro::vq7
