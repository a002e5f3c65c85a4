/*
 * Cuts the running program's module path at its last backslash: "C:\Setup.exe" gives "C:", without
 * a backslash.
 */
#include "setup/app/SetupPaths.h"

#include "Kestro/vq7/system/Module.h"

namespace Kestro {

std::wstring setupFolder() {
  const std::wstring path = vq7::win32::get_module_file_name(nullptr).c_str();
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace Kestro
