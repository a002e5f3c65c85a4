/*
 * Reads and writes single registry values, with a scoped key handle per call. Every access goes
 * through open_key or create_key, which add the view bits, so a caller's 0 means the same view
 * everywhere. Readers ask for type and size first and check both again with the data, because the
 * value may change between the two queries. Adding names to a multi-string value reads the whole
 * list, extends it in memory and writes it back.
 */
#include "Kestro/vq7/registry/Registry.h"

#include "Kestro/vq7/system/ScopedHandles.h"

#include <shlwapi.h>

#include <set>
#include <string>

namespace Kestro::vq7::win32 {
namespace {

constexpr wchar_t kUnitSeparator = L'\x1F';

// A string_view need not end in a NUL, but the registry functions expect one; the copy supplies it
// and must live until the call returns.
std::wstring terminated(std::wstring_view text)
{
    return std::wstring(text);
}

bool open_key(HKEY root, std::wstring_view sub_key, REGSAM rights, REGSAM view_flags, scoped_reg_key& key)
{
    return RegOpenKeyExW(root, terminated(sub_key).c_str(), 0, rights | registry_view(view_flags), key.receive())
        == ERROR_SUCCESS;
}

bool create_key(HKEY root, std::wstring_view sub_key, REGSAM rights, REGSAM view_flags, scoped_reg_key& key)
{
    // An existing key is opened and a missing one created, parents included, so the write
    // functions need no key prepared beforehand.
    return RegCreateKeyExW(root, terminated(sub_key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
               rights | registry_view(view_flags), nullptr, key.receive(), nullptr)
        == ERROR_SUCCESS;
}

}  // namespace

REGSAM registry_view(REGSAM view_flags)
{
    // Other access bits are masked off, so KEY_READ | KEY_WOW64_64KEY yields only KEY_WOW64_64KEY
    // and cannot widen the rights asked for.
    REGSAM view = view_flags & (KEY_WOW64_64KEY | KEY_WOW64_32KEY);
    return view ? view : KEY_WOW64_32KEY;
}

bool reg_read_string(
    HKEY root, std::wstring_view sub_key, std::wstring_view value_name, tstring& text, REGSAM view_flags)
{
    text.str().clear();
    scoped_reg_key key;
    if (!open_key(root, sub_key, KEY_READ, view_flags, key)) return false;
    std::wstring name = terminated(value_name);

    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
    if (type != REG_SZ && type != REG_EXPAND_SZ) return false;
    // No bytes at all is a valid empty value, but a single byte cannot hold even the terminator
    // and is refused.
    if (size < 2) return size == 0;

    // An odd size rounds down: 7 bytes give 3 units, and the second query then fails because 6
    // bytes are too few.
    std::vector<wchar_t> buffer(size / 2, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * 2);
    DWORD second_type = 0;
    // If the value grew since the first query, this call fails for lack of room; if it shrank,
    // bytes holds the new size, and the checks below must use that and not the buffer's size.
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &second_type, reinterpret_cast<BYTE*>(buffer.data()), &bytes)
            != ERROR_SUCCESS
        || second_type != type)
        return false;
    if (bytes == 0) return true;
    // For "ab" bytes is 6: unit 2 must be the NUL, and the two units before it become the text. A
    // lone NUL leaves a length of 0.
    if (bytes % 2 != 0 || buffer[bytes / 2 - 1] != L'\0') return false;
    text.str().assign(buffer.data(), bytes / 2 - 1);
    return true;
}

bool reg_read_dword(HKEY root, std::wstring_view sub_key, std::wstring_view value_name, DWORD& value, REGSAM view_flags)
{
    scoped_reg_key key;
    if (!open_key(root, sub_key, KEY_READ, view_flags, key)) return false;
    std::wstring name = terminated(value_name);
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_DWORD)
        return false;
    // The data lands in a local first, so the caller's value stays untouched when the type or size
    // turns out wrong.
    DWORD data = 0;
    size = sizeof(data);
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&data), &size)
            != ERROR_SUCCESS
        || type != REG_DWORD || size != sizeof(data))
        return false;
    value = data;
    return true;
}

bool reg_write_string(HKEY root, std::wstring_view sub_key, std::wstring_view value_name, const wchar_t* text,
    DWORD value_type, REGSAM view_flags)
{
    scoped_reg_key key;
    if (!create_key(root, sub_key, KEY_WRITE, view_flags, key)) return false;
    if (!text) return false;
    // The stored size counts the terminator, which reg_read_string insists on: "abc" takes 8
    // bytes.
    DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(
               key.get(), terminated(value_name).c_str(), 0, value_type, reinterpret_cast<const BYTE*>(text), bytes)
        == ERROR_SUCCESS;
}

bool reg_write_dword(HKEY root, std::wstring_view sub_key, std::wstring_view value_name, DWORD value, REGSAM view_flags)
{
    scoped_reg_key key;
    if (!create_key(root, sub_key, KEY_WRITE, view_flags, key)) return false;
    return RegSetValueExW(key.get(), terminated(value_name).c_str(), 0, REG_DWORD,
               reinterpret_cast<const BYTE*>(&value), sizeof(value))
        == ERROR_SUCCESS;
}

bool reg_add_multi_string_entries(HKEY root, std::wstring_view sub_key, std::wstring_view value_name,
    const std::list<tstring>& names, REGSAM view_flags)
{
    // Returning here keeps an empty request from creating the key.
    if (names.empty()) return false;
    scoped_reg_key key;
    if (!create_key(root, sub_key, KEY_READ | KEY_WRITE, view_flags, key)) return false;
    std::wstring name = terminated(value_name);

    std::list<tstring> entries;
    // Strict reading matters because the list is written back: malformed data ends the call here
    // and stays as it is.
    if (!detail::read_multi_string(key.get(), name.c_str(), entries, true)) return false;

    // The set is the list as it was: a name given twice and not yet present
    // is appended twice, as the list of names asked for it.
    const std::set<std::wstring> existing = [&] {
        std::set<std::wstring> set;
        for (const tstring& entry : entries) set.insert(entry.str());
        return set;
    }();
    for (const tstring& wanted : names)
        if (existing.find(wanted.str()) == existing.end()) entries.push_back(wanted);

    return detail::write_multi_string(key.get(), name.c_str(), entries);
}

bool add_fth_exclusions(const std::list<tstring>& names, REGSAM view_flags)
{
    return reg_add_multi_string_entries(
        HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\FTH", L"ExclusionList", names, view_flags);
}

bool string_to_int_ex(const wchar_t* text, DWORD flags, int& value)
{
    if (!text) return false;
    return StrToIntExW(text, static_cast<STIF_FLAGS>(flags), &value) != FALSE;
}

namespace detail {

bool read_multi_string(HKEY key, const wchar_t* value_name, std::list<tstring>& entries, bool strict)
{
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExW(key, value_name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS || type != REG_MULTI_SZ)
        return false;
    std::vector<wchar_t> buffer(size / 2, L'\0');
    DWORD bytes = static_cast<DWORD>(buffer.size() * 2);
    if (!buffer.empty()) {
        if (RegQueryValueExW(key, value_name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes)
                != ERROR_SUCCESS
            || type != REG_MULTI_SZ)
            return false;
    } else {
        bytes = 0;
    }
    size_t units = bytes / 2;
    // "a" and "b" are stored as a, NUL, b, NUL, NUL, so both of the last two units must be NUL. A
    // lone NUL of 2 bytes passes as an empty list, as does a value without data.
    if (strict && units > 0) {
        if (bytes % 2 != 0 || buffer[units - 1] != L'\0') return false;
        if (bytes >= 4 && buffer[units - 2] != L'\0') return false;
    }

    // Cut at the NULs: a separator that cannot occur in a registry name.
    std::wstring joined(buffer.data(), units);
    for (wchar_t& unit : joined)
        if (unit == L'\0') unit = kUnitSeparator;
    // The separators are passed as NUL-terminated text, in which a NUL could not itself be named
    // as a separator; hence the replacement above.
    const wchar_t separators[] = {kUnitSeparator, L'\0'};
    tstring(std::move(joined)).split(separators, entries);
    return true;
}

// "a" and "bc" give six units: a, NUL, b, c, NUL, NUL. An empty list gives a single NUL.
std::vector<wchar_t> build_multi_string(const std::list<tstring>& entries)
{
    std::vector<wchar_t> data;
    for (const tstring& entry : entries) {
        if (entry.empty()) continue;  // an empty string would end the list early
        data.insert(data.end(), entry.data(), entry.data() + entry.length());
        data.push_back(L'\0');
    }
    data.push_back(L'\0');
    return data;
}

bool write_multi_string(HKEY key, const wchar_t* value_name, const std::list<tstring>& entries)
{
    std::vector<wchar_t> data = build_multi_string(entries);
    // The size covers the closing NULs too; without them a later strict read would refuse the
    // value.
    return RegSetValueExW(key, value_name, 0, REG_MULTI_SZ, reinterpret_cast<const BYTE*>(data.data()),
               static_cast<DWORD>(data.size() * sizeof(wchar_t)))
        == ERROR_SUCCESS;
}

}  // namespace detail
}  // namespace Kestro::vq7::win32
