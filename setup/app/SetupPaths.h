#pragma once
// Where the running Setup is, and the one existence test the setup sequence
// uses for the programs and archives it looks for.

#include <string>

namespace Kestro {

// The folder of the running Setup, without its last backslash (empty when
// the path has none).
std::wstring setupFolder();

// True when a status query for the path succeeds and does not say "not found".
bool pathExists(const std::wstring& path);

}  // namespace Kestro
