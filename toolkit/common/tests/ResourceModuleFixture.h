#pragma once
// A module with resources chosen by the test: a copy of the test program
// with the resources written into it, loaded as a data file, deleted again
// when the fixture goes.
#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace resfixture {

struct Resource {
  LPCWSTR type;  // a name or MAKEINTRESOURCE id
  LPCWSTR name;
  std::vector<uint8_t> data;
  WORD language = 1033;
};

class Module {
 public:
  explicit Module(const std::vector<Resource>& resources) {
    WCHAR program[MAX_PATH], folder[MAX_PATH];
    ::GetModuleFileNameW(nullptr, program, MAX_PATH);
    ::GetTempPathW(MAX_PATH, folder);
    ::GetTempFileNameW(folder, L"res", 0, m_path);
    if (!::CopyFileW(program, m_path, FALSE)) return;
    HANDLE update = ::BeginUpdateResourceW(m_path, TRUE);
    if (!update) return;
    for (const Resource& r : resources)
      ::UpdateResourceW(update, r.type, r.name, r.language, const_cast<uint8_t*>(r.data.data()),
                        static_cast<DWORD>(r.data.size()));
    if (!::EndUpdateResourceW(update, FALSE)) return;
    m_module = ::LoadLibraryExW(m_path, nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  ~Module() {
    if (m_module) ::FreeLibrary(m_module);
    ::DeleteFileW(m_path);
  }
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;
  HMODULE Get() const { return m_module; }

 private:
  WCHAR m_path[MAX_PATH] = L"";
  HMODULE m_module = nullptr;
};

// The bytes of a text resource (an INI file, say), as written.
inline std::vector<uint8_t> Text(const std::string& text) { return std::vector<uint8_t>(text.begin(), text.end()); }

// A string table block: sixteen counted strings, an empty one as a 0 length.
inline std::vector<uint8_t> StringBlock(const std::vector<std::wstring>& entries) {
  std::vector<uint8_t> out;
  for (size_t i = 0; i < 16; ++i) {
    const std::wstring text = i < entries.size() ? entries[i] : std::wstring();
    const WCHAR length = static_cast<WCHAR>(text.size());
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 2);
    out.insert(out.end(), reinterpret_cast<const uint8_t*>(text.data()),
               reinterpret_cast<const uint8_t*>(text.data() + text.size()));
  }
  return out;
}

}  // namespace resfixture
