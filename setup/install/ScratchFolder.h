// The scratch folder the packages are unpacked into, inside the install
// tree. It is made through the link-safe folder chain of UnpackFolder.h and
// made afresh before every unpacking. Any thread. What the system refuses
// comes back as the result; memory running out throws std::bad_alloc.
#pragma once

#include "Kestro/vq7/files/UnpackFolder.h"

#include <string>

namespace Kestro {

// As makeFolderChain from installFolder down to scratchFolder, then the
// scratch folder is removed with everything in it (a link inside goes as the
// link, never what it points to) and created afresh: whatever anyone put
// there before is gone when unpacking begins.
FolderChainResult prepareScratchFolder(const std::wstring& installFolder, const std::wstring& scratchFolder);

}  // namespace Kestro
