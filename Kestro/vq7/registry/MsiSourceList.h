// Points the Windows Installer's cached source list of an installed product at
// the package file the Installer keeps for it, so that a repair or removal
// finds its package. Results only; nothing is traced. Any thread. View flags
// as in Registry.h.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

namespace Kestro::vq7::win32 {

// "LocalPackage" of the product under the Installer's S-1-5-18 user data.
bool msi_local_package(const tstring& product_code, tstring& path, REGSAM view_flags);

// Writes the file name as "PackageName" of the product's SourceList and, only
// when that succeeded, the folder (with its final backslash) as REG_EXPAND_SZ
// "2" of its "Net" sub-key. The package file must exist.
bool msi_set_source_to_package(const tstring& product_code, const tstring& package_path, REGSAM view_flags);

// msi_set_source_to_package with the product's local package.
bool msi_repair_source_list(const tstring& product_code, REGSAM view_flags);

}  // namespace Kestro::vq7::win32
