#include "setup/app/SetupPaths.h"

#include <boost/filesystem/operations.hpp>

#include "Kestro/vq7/Module.h"

namespace Kestro {

std::wstring setupFolder() {
  const std::wstring path = vq7::win32::get_module_file_name(nullptr).c_str();
  const size_t slash = path.rfind(L'\\');
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

bool pathExists(const std::wstring& path) {
  boost::system::error_code error;
  const auto status = boost::filesystem::status(boost::filesystem::path(path), error);
  return !error && status.type() != boost::filesystem::file_not_found;
}

}  // namespace Kestro
