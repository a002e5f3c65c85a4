#pragma once
// plox::registry names one registry key: a root, a sub-key path and a view
// flag. The path is normalised once (trimmed, one trailing backslash), so
// sub-key names are appended directly: "Software\TAVRO\TAVRO_Launcher\" + "UI".
// The view flag reaches the registry only on 64-bit Windows; callers pass
// vq7::registry_view_flag(RegistryView) (Kestro/vq7/registry/RegistryView.h).
//
// One object belongs to one thread; every key it opens is closed before the
// call returns.

#include "Kestro/Q5Foundation/vq7_tstring.h"
#include "Kestro/vq7/system/Module.h"

#include <windows.h>

#include <cstdint>

namespace Kestro::plox {

class registry : private vq7::noncopyable {
 public:
  // view: KEY_WOW64_32KEY, KEY_WOW64_64KEY or 0.
  registry(const wchar_t* path, HKEY root, uint32_t view);
  virtual ~registry();

  void set_key(const wchar_t* path, HKEY root);
  // A root is set and the path is not empty.
  bool is_valid() const;

  // The view flag to pass to the registry: the object's on 64-bit Windows,
  // none on 32-bit Windows.
  uint32_t effective_view() const;
  static uint32_t effective_view(uint32_t view, bool is64BitWindows);

  // Opens root\sub_key for reading and reads a REG_DWORD value. The open's
  // and the query's result is kept as last_error (ERROR_DATATYPE_MISMATCH
  // for a value of another type, or of another size than four bytes).
  // value changes only on success.
  bool read_dword(HKEY root, const wchar_t* sub_key, const wchar_t* value_name, DWORD& value, LONG& error);

  // Creates or opens path + sub_key for writing and sets a REG_DWORD value.
  // The create's result is kept as last_error; true when the value was set.
  bool write_dword(const wchar_t* sub_key, const wchar_t* value_name, DWORD value);

  HKEY root() const { return m_root; }
  uint32_t view() const { return m_view; }
  const vq7::tstring& path() const { return m_path; }
  LONG last_error() const { return m_lastError; }

 private:
  HKEY m_root = nullptr;
  uint32_t m_view;
  vq7::tstring m_path;
  LONG m_lastError = ERROR_SUCCESS;
};

}  // namespace Kestro::plox
