// Unpacking one ZIP archive below a target folder (minizip over the Win32 file
// layer), creating folders as needed. Runs on the calling thread; one 8 KiB
// buffer serves for names and data, nothing of an entry is held beyond one
// chunk.
//
// Setup runs elevated, so an entry may only ever land inside the folder: an
// archive holding a name that climbs out (".." components), is rooted or
// names a drive, a UNC path, a stream or a device, or is too long to read
// whole, is refused before anything is written. The folder itself is made,
// or taken, only when no folder from a trusted top folder down to it is a
// link, and every folder and file below it is made through an UnpackFolder:
// a link there (or a file that resolves outside the folder's own final
// path) fails that entry and nothing is written where it points. An
// existing plain file is replaced, never written through. Failures to read
// or write an entry are reported: the result is then false, the other
// entries are still extracted, and the partial file of the failed entry is
// removed.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <string>

namespace Kestro::vq7 {

// True when the archive opened, every entry name was acceptable and every
// file entry was written whole (entries kept because overwrite is false
// count as done). An archive without entries gives true. The folder is its
// own top: only it is checked for being a link.
bool unzip_to_folder(const wchar_t* zip_path, tstring folder, bool overwrite);

// As above, into a folder at or below top_folder (the install folder): the
// folders from top_folder down to folder are checked and the missing ones
// made one level at a time (makeFolderChain); a link among them makes the
// result false before anything is written.
bool unzip_to_folder(const wchar_t* zip_path, tstring folder, bool overwrite, const std::wstring& top_folder);

// Whether an entry name (with "\\" separators) stays inside any folder it is
// joined to; exposed for the package reader, which joins names the same way.
bool is_safe_relative_name(const std::wstring& name);

}  // namespace Kestro::vq7
