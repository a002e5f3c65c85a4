/*
 * Builds a resource module out of a temporary copy of the program; a step that fails ends the
 * constructor with a null module, and the destructor still deletes the file.
 */
#include "tests/testkit/ResourceModule.h"

namespace testkit {

ResourceModule::ResourceModule(const std::vector<ResourceEntry>& entries, LPCWSTR pszPrefix) {
  WCHAR program[MAX_PATH], folder[MAX_PATH];
  if (!::GetModuleFileNameW(nullptr, program, MAX_PATH) || !::GetTempPathW(MAX_PATH, folder) ||
      !::GetTempFileNameW(folder, pszPrefix, 0, m_path) || !::CopyFileW(program, m_path, FALSE))
    return;
  HANDLE update = ::BeginUpdateResourceW(m_path, TRUE);
  if (!update) return;
  BOOL bWritten = TRUE;
  for (const ResourceEntry& entry : entries) {
    bWritten = bWritten && ::UpdateResourceW(update, entry.type, entry.name, MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL),
                                             const_cast<char*>(entry.data.data()),
                                             static_cast<DWORD>(entry.data.size()));
  }
  // Called after a failed write too, since it also closes the update handle; it then discards the
  // changes and nothing is loaded.
  if (::EndUpdateResourceW(update, !bWritten) && bWritten)
    m_module = ::LoadLibraryExW(m_path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
}

ResourceModule::~ResourceModule() {
  if (m_module) ::FreeLibrary(m_module);
  if (*m_path) ::DeleteFileW(m_path);
}

}  // namespace testkit
