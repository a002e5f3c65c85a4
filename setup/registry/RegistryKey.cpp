/*
 * Reads and writes single DWORD values, opening a key for each call and adding the view flag that
 * suits the running Windows. Writing goes through the stored root and normalised path, while
 * reading takes its root and sub-key from the caller and uses only the view of the object. Both
 * record the outcome of opening the key in m_lastError.
 */
#include "setup/registry/RegistryKey.h"

#include "Kestro/vq7/system/OsVersion.h"
#include "Kestro/vq7/system/ScopedHandles.h"

#include <string>

namespace Kestro::plox {

registry::registry(const wchar_t* path, HKEY root, uint32_t view) : m_view(view) { set_key(path, root); }

registry::~registry() = default;

void registry::set_key(const wchar_t* path, HKEY root) {
  m_root = root;
  m_path = vq7::tstring(path);
  m_path.trim();
  if (m_path.empty() || m_path.str().back() != L'\\') m_path.append(L"\\");
}

bool registry::is_valid() const { return m_root != nullptr && !m_path.empty(); }

// Takes the Windows bitness as an argument, so both cases can be evaluated on any machine.
uint32_t registry::effective_view(uint32_t view, bool is64BitWindows) { return is64BitWindows ? view : 0; }

uint32_t registry::effective_view() const { return effective_view(m_view, vq7::win32::os_version::get().is_64bit()); }

bool registry::read_dword(HKEY root, const wchar_t* sub_key, const wchar_t* value_name, DWORD& value, LONG& error) {
  vq7::win32::scoped_reg_key key;
  error = RegOpenKeyExW(root, sub_key, 0, KEY_READ | effective_view(), key.receive());
  m_lastError = error;
  if (error != ERROR_SUCCESS) return false;

  DWORD type = 0;
  DWORD size = 0;
  error = RegQueryValueExW(key.get(), value_name, nullptr, &type, nullptr, &size);
  // Type and size are settled before any data is fetched, and checked again after the second query
  // because the value may have changed in between.
  if (error == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof(DWORD))) error = ERROR_DATATYPE_MISMATCH;
  if (error == ERROR_SUCCESS) {
    DWORD data = 0;
    size = sizeof(data);
    error = RegQueryValueExW(key.get(), value_name, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (error == ERROR_SUCCESS && (type != REG_DWORD || size != sizeof(DWORD))) error = ERROR_DATATYPE_MISMATCH;
    if (error == ERROR_SUCCESS) value = data;
  }
  m_lastError = error;
  return error == ERROR_SUCCESS;
}

bool registry::write_dword(const wchar_t* sub_key, const wchar_t* value_name, DWORD value) {
  const std::wstring full = m_path.str() + (sub_key != nullptr ? sub_key : L"");
  vq7::win32::scoped_reg_key key;
  m_lastError = RegCreateKeyExW(m_root, full.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE | effective_view(),
                                nullptr, key.receive(), nullptr);
  if (m_lastError != ERROR_SUCCESS) return false;
  // A failure here shows only in the return value; m_lastError still holds the success of the
  // create.
  return RegSetValueExW(key.get(), value_name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value)) ==
         ERROR_SUCCESS;
}

}  // namespace Kestro::plox
