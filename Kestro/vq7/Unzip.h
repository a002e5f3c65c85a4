// Unpacking one ZIP archive below a target folder (minizip over the Win32 file
// layer), creating folders as needed. Runs on the calling thread; one 8 KiB
// buffer serves for names and data, nothing of an entry is held beyond one
// chunk.
//
// Setup runs elevated, so an entry may only ever land inside the folder: an
// archive holding a name that climbs out (".." components), is rooted or
// names a drive, a UNC path, a stream or a device, or is too long to read
// whole, is refused before anything is written. Failures to read or write an
// entry are reported: the result is then false, the other entries are still
// extracted, and the partial file of the failed entry is removed.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

namespace Kestro::vq7 {

// True when the archive opened, every entry name was acceptable and every
// file entry was written whole (entries kept because overwrite is false
// count as done). An archive without entries gives true.
bool unzip_to_folder(const wchar_t* zip_path, tstring folder, bool overwrite);

// Whether an entry name (with "\\" separators) stays inside any folder it is
// joined to; exposed for the package reader, which joins names the same way.
bool is_safe_relative_name(const std::wstring& name);

}  // namespace Kestro::vq7
