// Folder helpers: removing a folder tree and testing whether a path exists.
// Any thread; nothing throws.
#pragma once

#include "Kestro/Q5Foundation/Q5String.h"

#include <string_view>

namespace Kestro {

// Removes the folder and everything in it. A junction or symbolic link inside
// is removed itself, never what it points to, so that an elevated delete
// cannot reach outside the tree (the folder itself may be a link: then only
// the link goes). A file is removed through a handle to its name, and only
// when that handle lies inside the tree: a link to a file that the system
// does not report as a link (Wine's) is kept and fails the call. The first
// failure ends the call with false; what was
// removed so far stays removed. Attributes are not changed, so a read-only
// file makes the call fail.
bool deleteDirectoryTree(const Q5String& folder);
bool deleteDirectoryTree(std::wstring_view folder);

// True when the path names an existing file or folder.
bool pathExists(const Q5String& path);
bool pathExists(std::wstring_view path);

// The two other existence tests the programs use, each kept where it was
// chosen: a Boost Filesystem status query that neither fails nor reports
// "not found" (the setup sequence's test: a path it cannot query counts as
// absent), and an attribute query that succeeds (a link whose target is gone
// still counts as present).
bool pathStatusFound(std::wstring_view path);
bool pathHasAttributes(std::wstring_view path);

}  // namespace Kestro
