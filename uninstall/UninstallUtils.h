// Utilities only Uninstall links: file-wildcard matching through regular
// expressions, a folder listing by wildcard, a message pump, a
// case-insensitive comparison, removing names from a multi-string registry
// value (the Fault Tolerant Heap exclusion list), deleting one registry value,
// a shortcut's target and a special folder's path. Nothing throws or shows
// anything; registry functions never create keys. All are reentrant;
// shell_link_target initialises COM on the calling thread for one call.
#pragma once

#include "Kestro/Q5Foundation/vq7_tstring.h"

#include <windows.h>

#include <list>
#include <regex>
#include <set>
#include <string>
#include <string_view>

namespace Kestro::vq7 {

// "*.lnk" -> "^.*\.lnk$", "a?b" -> "^a.b$": every regular-expression
// character is escaped, then "?" and "*" become "." and ".*".
tstring wildcard_to_regex(const tstring& wildcard);

// Replaces holder with the compiled expression of the wildcard; on an error
// holder is unchanged, the error traced at level 2 ("regex.failed: %s\n"),
// and false returned.
bool compile_wildcard(std::wregex& holder, const tstring& wildcard, std::regex_constants::syntax_option_type flags);

// Case-insensitive equality through the conversion locale; two empty texts
// are not equal.
bool iequals(std::wstring_view a, std::wstring_view b);

namespace win32 {

// Appends the full path of every entry of the folder whose whole name matches
// the wildcard (case-insensitive); "", "*" and "*.*" list every entry.
// Folders whose access is denied are skipped; an iteration error ends the
// listing quietly.
void list_directory(const std::wstring& folder, const tstring& wildcard, std::list<std::wstring>& out);

// Dispatches every waiting message (of the window, or of the thread for null)
// and returns how many were dispatched. options: bits 16-20 add PM_NOYIELD,
// PM_QS_INPUT, PM_QS_PAINT, PM_QS_POSTMESSAGE, PM_QS_SENDMESSAGE.
int pump_messages(HWND window, DWORD options);

// Takes the given names (exact comparison) out of an existing REG_MULTI_SZ
// value and writes the rest back; false when the key or value is missing,
// of another type, or none of the names was there (nothing written then).
bool reg_remove_multi_string_entries(HKEY root, std::wstring_view sub_key, std::wstring_view value_name,
                                     const std::set<tstring>& names, REGSAM view_flags);

// reg_remove_multi_string_entries on HKLM "SOFTWARE\Microsoft\FTH" "ExclusionList".
bool remove_fth_exclusions(const std::set<tstring>& names, REGSAM view_flags);

// Opens the key with the access given and deletes the value; the error of the
// open or of the deletion, 0 when deleted.
LONG reg_delete_value(const wchar_t* sub_key, const wchar_t* value_name, REGSAM access, HKEY root);

// The target path of a ".lnk" file; empty on any failure.
tstring shell_link_target(const wchar_t* lnk_path);

// The path of a special folder (CSIDL_*); empty on failure.
tstring special_folder_path(HWND owner, int csidl);

}  // namespace win32
}  // namespace Kestro::vq7
