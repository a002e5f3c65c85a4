#pragma once
// A theme (or any resource set) a test or bench writes for itself: a copy of
// the running program with the given resources written into it, loaded as a
// data file, so that the toolkit reads it exactly as it reads a theme module.
// The copy is unloaded and deleted with the object. One thread.

#include <windows.h>

#include <string>
#include <vector>

namespace testkit {

struct ResourceEntry {
  LPCWSTR type;  // a name or MAKEINTRESOURCEW
  LPCWSTR name;
  std::string data;
};

class ResourceModule {
 public:
  // pszPrefix: up to three characters of the temporary file's name.
  explicit ResourceModule(const std::vector<ResourceEntry>& entries, LPCWSTR pszPrefix = L"res");
  ~ResourceModule();
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  // Null when the copy could not be made, written or loaded.
  HMODULE get() const { return m_module; }

 private:
  WCHAR m_path[MAX_PATH] = L"";
  HMODULE m_module = nullptr;
};

}  // namespace testkit
