/*
 * Each function opens or creates one key under the given root, does its query or set on one value,
 * and returns the first Win32 error that stops it. The scoped key handle closes the key on every
 * return path. The two typed readers check the stored type before they touch the caller's output,
 * while the raw read hands the caller's buffer straight to the system. No state is kept between
 * calls, so their order is free.
 */
#include "setup/install/RegistryHelpers.h"

#include "Kestro/vq7/system/ScopedHandles.h"

#include <vector>

namespace Kestro {
namespace {

using vq7::win32::scoped_reg_key;

REGSAM viewAccess(REGSAM access, BYTE view)
{
    // View 1 becomes 0x100 (KEY_WOW64_64KEY) and view 2 becomes 0x200 (KEY_WOW64_32KEY). The bits
    // are added, not ORed, so access must not carry a view bit already: 0x100 plus view 1 would
    // give 0x200, the other view.
    return access + (static_cast<REGSAM>(view) << 8);
}

}  // namespace

LONG readRegistryDword(const wchar_t* subKey, const wchar_t* valueName, DWORD* value, HKEY root, BYTE view)
{
    scoped_reg_key key;
    LONG result = RegOpenKeyExW(root, subKey, 0, viewAccess(KEY_READ, view), key.receive());
    if (result != ERROR_SUCCESS) return result;
    DWORD type = 0;
    DWORD data = 0;
    DWORD size = sizeof(data);
    result = RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(&data), &size);
    if (result != ERROR_SUCCESS) return result;
    // Data longer than four bytes has already ended the call at the query with ERROR_MORE_DATA, so
    // the size test catches shorter data.
    if (type != REG_DWORD || size != sizeof(data)) return ERROR_UNSUPPORTED_TYPE;
    // A null value pointer turns the call into a check that the value exists with the right type.
    if (value) *value = data;
    return ERROR_SUCCESS;
}

LONG readRegistryString(
    const wchar_t* subKey, const wchar_t* valueName, std::wstring& text, REGSAM access, HKEY root, BYTE view)
{
    scoped_reg_key key;
    LONG result = RegOpenKeyExW(root, subKey, 0, viewAccess(access, view), key.receive());
    if (result != ERROR_SUCCESS) return result;

    // The value may grow between the size query and the read; try again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        DWORD type = 0;
        DWORD size = 0;
        result = RegQueryValueExW(key.get(), valueName, nullptr, &type, nullptr, &size);
        if (result != ERROR_SUCCESS) return result;
        if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_UNSUPPORTED_TYPE;
        // The spare unit keeps the buffer non-empty for a value without data. A stored size of 10
        // bytes gives 6 units, of which the read is offered 10 bytes.
        std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
        DWORD bytes = static_cast<DWORD>((buffer.size() - 1) * sizeof(wchar_t));
        result = RegQueryValueExW(key.get(), valueName, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &bytes);
        if (result == ERROR_MORE_DATA) continue;
        if (result != ERROR_SUCCESS) return result;
        // The value may have been replaced by one of another type since the size query.
        if (type != REG_SZ && type != REG_EXPAND_SZ) return ERROR_UNSUPPORTED_TYPE;
        // Only the bytes actually read count, and the text ends at its first
        // NUL whether or not the stored data carried one.
        size_t units = bytes / sizeof(wchar_t);
        size_t length = 0;
        while (length < units && buffer[length] != L'\0') ++length;
        text.assign(buffer.data(), length);
        return ERROR_SUCCESS;
    }
    // Reached only after three reads in a row found more data than the buffer was offered.
    return ERROR_MORE_DATA;
}

LONG readRegistryValue(const RegistryValueRead& request)
{
    scoped_reg_key key;
    // The access mask is used as given, so a caller who wants a particular registry view must put
    // its bit in.
    LONG result = RegOpenKeyExW(request.root, request.subKey, 0, request.access, key.receive());
    if (result != ERROR_SUCCESS) return result;
    return RegQueryValueExW(
        key.get(), request.valueName, nullptr, nullptr, static_cast<BYTE*>(request.buffer), request.size);
}

LONG writeRegistryString(const wchar_t* subKey, const wchar_t* valueName, const wchar_t* text, HKEY root, BYTE view)
{
    // The system would take a null name as the key's default value; here that needs an empty name.
    if (!subKey || !valueName || !text) return 1;
    scoped_reg_key key;
    LONG result = RegCreateKeyExW(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, viewAccess(KEY_WRITE, view),
        nullptr, key.receive(), nullptr);
    if (result != ERROR_SUCCESS) return result;
    // The stored size is in bytes and includes the terminator: "ab" gives (2 + 1) * 2 = 6.
    DWORD bytes = static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t));
    return RegSetValueExW(key.get(), valueName, 0, REG_SZ, reinterpret_cast<const BYTE*>(text), bytes);
}

LONG writeRegistryDword(const RegistryDwordWrite& request)
{
    scoped_reg_key key;
    LONG result = RegCreateKeyExW(request.root, request.subKey, 0, nullptr, REG_OPTION_NON_VOLATILE,
        viewAccess(KEY_WRITE, request.view), nullptr, key.receive(), nullptr);
    if (result != ERROR_SUCCESS) return result;
    return RegSetValueExW(key.get(), request.valueName, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&request.value),
        sizeof(request.value));
}

}  // namespace Kestro
