#pragma once
// Where the running Setup is. The existence test the setup sequence uses for
// the programs and archives it looks for is pathStatusFound in
// Kestro/vq7/files/FileSystem.h.

#include <string>

namespace Kestro {

// The folder of the running Setup, without its last backslash (empty when
// the path has none).
std::wstring setupFolder();

}  // namespace Kestro
