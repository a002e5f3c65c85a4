// Single registry values read or written in one call (open or create the key,
// check the type, read or write, close), and names added to a multi-string
// value such as the Fault Tolerant Heap exclusion list. Every function
// returns false for any failure; nothing is traced and nothing throws.
// Read destinations change only on success (a text destination is cleared
// first). Any thread.
//
// View flags are OR-ed into every access: KEY_WOW64_64KEY or KEY_WOW64_32KEY.
// 0 names no view, which means the 32-bit view, where the programs have
// always kept their values. Callers name the view they mean with
// RegistryView and pass registry_view_flag(view) (RegistryView.h).
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <list>
#include <string_view>
#include <vector>

namespace Kestro::vq7::win32 {

// The view bits to use for a caller's view flags (0 -> KEY_WOW64_32KEY).
REGSAM registry_view(REGSAM view_flags);

// REG_SZ or REG_EXPAND_SZ (unexpanded), properly terminated; an empty value
// (0 bytes or a lone NUL) reads as the empty text.
bool reg_read_string(
    HKEY root, std::wstring_view sub_key, std::wstring_view value_name, tstring& text, REGSAM view_flags);
// REG_DWORD only.
bool reg_read_dword(
    HKEY root, std::wstring_view sub_key, std::wstring_view value_name, DWORD& value, REGSAM view_flags);
// value_type REG_SZ or REG_EXPAND_SZ; a null text returns false (the key is
// still created).
bool reg_write_string(HKEY root, std::wstring_view sub_key, std::wstring_view value_name, const wchar_t* text,
    DWORD value_type, REGSAM view_flags);
bool reg_write_dword(
    HKEY root, std::wstring_view sub_key, std::wstring_view value_name, DWORD value, REGSAM view_flags);

// Appends each given name that the existing REG_MULTI_SZ value does not hold
// yet (exact comparison) and writes the value back. The value must exist
// already; it is never created.
bool reg_add_multi_string_entries(HKEY root, std::wstring_view sub_key, std::wstring_view value_name,
    const std::list<tstring>& names, REGSAM view_flags);

// reg_add_multi_string_entries on HKLM "SOFTWARE\Microsoft\FTH" "ExclusionList".
bool add_fth_exclusions(const std::list<tstring>& names, REGSAM view_flags);

// StrToIntExW with the caller's flags (STIF_DEFAULT, STIF_SUPPORT_HEX).
bool string_to_int_ex(const wchar_t* text, DWORD flags, int& value);

namespace detail {

// Reads a REG_MULTI_SZ value of an open key into its entries (empty strings
// dropped). False when the value is missing or of another type; strict also
// refuses malformed data (odd size, missing terminators), otherwise the data
// is taken up to its end.
bool read_multi_string(HKEY key, const wchar_t* value_name, std::list<tstring>& entries, bool strict);
// The REG_MULTI_SZ data for entries: each followed by a NUL, then one more.
std::vector<wchar_t> build_multi_string(const std::list<tstring>& entries);
bool write_multi_string(HKEY key, const wchar_t* value_name, const std::list<tstring>& entries);

}  // namespace detail
}  // namespace Kestro::vq7::win32
