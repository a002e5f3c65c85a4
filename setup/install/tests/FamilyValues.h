#pragma once
// Lays down one value of the product family's key (HKLM SOFTWARE\TAVRO, the
// 32-bit view the readers use); a null value removes it.
#include <windows.h>

#include <gtest/gtest.h>

#include <cwchar>

inline void writeFamilyValue(const wchar_t* name, const wchar_t* value)
{
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\TAVRO", 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_32KEY,
                  nullptr, &key, nullptr),
        ERROR_SUCCESS);
    if (value)
        RegSetValueExW(
            key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value), static_cast<DWORD>((wcslen(value) + 1) * 2));
    else
        RegDeleteValueW(key, name);
    RegCloseKey(key);
}
