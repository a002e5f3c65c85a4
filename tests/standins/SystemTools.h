// The recording stand-in in place of the system tools the programs start
// (netsh.exe, icacls.exe, msiexec.exe). The Wine harness copies it into the
// prefix's system folder under those names; Wine keeps running its own
// built-in tools there unless a process's WINEDLLOVERRIDES prefers the native
// file. A test puts preferRecordedTools(...) into the environment of the
// program it starts (its children inherit it), or into its own with
// ScopedRecordedTools when the code under test runs in the test itself.
// Header only, for tests.
#pragma once

#include <windows.h>

#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>

namespace standin {

// The full path of a program in the system folder ("C:\windows\system32\netsh.exe").
inline std::wstring systemTool(const std::wstring& fileName)
{
    wchar_t folder[MAX_PATH] = {};
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    return std::wstring(folder, length) + L"\\" + fileName;
}

// This process's WINEDLLOVERRIDES; present tells whether it is set at all.
inline std::wstring currentOverrides(bool* present = nullptr)
{
    std::wstring value;
    const DWORD size = GetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr, 0);
    if (size != 0) {
        value.resize(size);
        value.resize(GetEnvironmentVariableW(L"WINEDLLOVERRIDES", value.data(), size));
    }
    if (present) *present = size != 0;
    return value;
}

// The value of WINEDLLOVERRIDES that prefers the files of the system folder
// for these tools, added to this process's value.
inline std::wstring recordedToolsOverride(std::initializer_list<const wchar_t*> tools)
{
    std::wstring value = currentOverrides();
    if (!value.empty()) value += L";";
    const wchar_t* separator = L"";
    for (const wchar_t* tool : tools) {
        value += separator;
        value += tool;
        separator = L",";
    }
    return value + L"=n";
}

// "WINEDLLOVERRIDES=...", for the environment of a program a test starts.
inline std::wstring preferRecordedTools(std::initializer_list<const wchar_t*> tools)
{
    return L"WINEDLLOVERRIDES=" + recordedToolsOverride(tools);
}

// Prefers the recorders for the programs this process starts while it lives.
class ScopedRecordedTools {
public:
    explicit ScopedRecordedTools(std::initializer_list<const wchar_t*> tools)
    {
        previous_ = currentOverrides(&hadPrevious_);
        SetEnvironmentVariableW(L"WINEDLLOVERRIDES", recordedToolsOverride(tools).c_str());
    }
    ~ScopedRecordedTools()
    {
        SetEnvironmentVariableW(L"WINEDLLOVERRIDES", hadPrevious_ ? previous_.c_str() : nullptr);
    }
    ScopedRecordedTools(const ScopedRecordedTools&) = delete;
    ScopedRecordedTools& operator=(const ScopedRecordedTools&) = delete;

private:
    std::wstring previous_;
    bool hadPrevious_ = false;
};

// True when the system folder holds exactly the recorder (recorderPath)
// under this name: otherwise the harness has not put it there, and a test
// relying on it would read an empty log.
inline bool recorderInSystemFolder(const std::wstring& fileName, const std::wstring& recorderPath)
{
    const auto content = [](const std::wstring& path) {
        std::ifstream in(path.c_str(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    const std::string recorder = content(recorderPath);
    return !recorder.empty() && content(systemTool(fileName)) == recorder;
}

}  // namespace standin
