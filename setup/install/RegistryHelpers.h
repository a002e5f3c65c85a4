// Single registry values read or written in one call (open, query or set,
// close). Results are Win32 error codes; nothing throws. The view byte picks
// the registry view: 0 the process default, 1 the 64-bit view, 2 the 32-bit
// view (it is shifted left by 8 into the access mask); callers name the view
// they mean and convert it with registryViewByte.
#pragma once

#include "Kestro/vq7/registry/RegistryView.h"

#include <windows.h>

#include <string>

namespace Kestro {

// The view byte for a view: 1 the 64-bit view, 2 the 32-bit view.
constexpr BYTE registryViewByte(vq7::RegistryView view)
{
    return static_cast<BYTE>(vq7::registry_view_flag(view) >> 8);
}

// A REG_DWORD value into value. Another type, or data that is not exactly
// four bytes, is refused with ERROR_UNSUPPORTED_TYPE and leaves value as it
// was: reading a text's bytes as a number gives a meaningless setting.
LONG readRegistryDword(const wchar_t* subKey, const wchar_t* valueName, DWORD* value, HKEY root, BYTE view);

// A REG_SZ or REG_EXPAND_SZ value (unexpanded) into text, without its
// terminator. Data without a terminator is accepted up to its end, never
// beyond it. Another type gives ERROR_UNSUPPORTED_TYPE. text is changed only
// on success. access is the open's access mask (KEY_READ and the like).
LONG readRegistryString(
    const wchar_t* subKey, const wchar_t* valueName, std::wstring& text, REGSAM access, HKEY root, BYTE view);

// Raw read of any value into the caller's buffer; size is updated as
// RegQueryValueExW does.
struct RegistryValueRead {
    const wchar_t* subKey;
    const wchar_t* valueName;
    void* buffer;
    DWORD* size;
    HKEY root;
    REGSAM access;
};
LONG readRegistryValue(const RegistryValueRead& request);

// Writes a REG_SZ value, creating the key; 1 for a null argument (no key is
// created then).
LONG writeRegistryString(const wchar_t* subKey, const wchar_t* valueName, const wchar_t* text, HKEY root, BYTE view);

struct RegistryDwordWrite {
    const wchar_t* subKey;
    const wchar_t* valueName;
    DWORD value;
    HKEY root;
    BYTE view;
};
// Writes a REG_DWORD value, creating the key.
LONG writeRegistryDword(const RegistryDwordWrite& request);

}  // namespace Kestro
