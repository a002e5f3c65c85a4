// Makes Wine run the netsh.exe and icacls.exe found beside a program instead
// of its built-in stubs, while the object lives: Wine reads the DLL overrides
// of HKCU\Software\Wine\DllOverrides when a process starts, so a test starts
// a child copy of itself while the override is in place and puts recording
// stand-ins under the tools' names beside it. Does nothing outside Wine.
// Tests that use it hold the ctest lock kestro_wine_tool_overrides.
#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

class NativeToolsOverride {
public:
    NativeToolsOverride()
    {
        if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version")) return;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Wine\\DllOverrides", 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key_, nullptr) != ERROR_SUCCESS)
            return;
        for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"}) {
            wchar_t previous[64] = {};
            DWORD size = sizeof(previous);
            if (RegQueryValueExW(key_, tool, nullptr, nullptr, reinterpret_cast<BYTE*>(previous), &size) ==
                ERROR_SUCCESS)
                previous_.emplace_back(tool, previous);
            RegSetValueExW(key_, tool, 0, REG_SZ, reinterpret_cast<const BYTE*>(L"native"), sizeof(L"native"));
        }
    }
    ~NativeToolsOverride()
    {
        if (!key_) return;
        for (const wchar_t* tool : {L"netsh.exe", L"icacls.exe"}) RegDeleteValueW(key_, tool);
        for (const auto& [tool, value] : previous_)
            RegSetValueExW(key_, tool.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                           static_cast<DWORD>((value.size() + 1) * 2));
        RegCloseKey(key_);
    }

private:
    HKEY key_ = nullptr;
    std::vector<std::pair<std::wstring, std::wstring>> previous_;
};
