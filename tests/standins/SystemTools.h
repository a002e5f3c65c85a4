// The recording stand-in in place of the system tools the programs start
// (netsh.exe, icacls.exe, msiexec.exe). The Wine harness copies it into the
// prefix's system folder under those names; Wine keeps running its own
// built-in tools there unless WINEDLLOVERRIDES prefers the native file. Wine
// takes that variable only from the environment a Wine process was started
// with (a program cannot change it for its children), so a test program that
// records the tools has ctest start it with KESTRO_RECORD_TOOLS
// (kestro_record_system_tools in cmake/KestroTesting.cmake); every program it
// starts inherits it. Header only, for tests.
#pragma once

#include <windows.h>

#include <fstream>
#include <iterator>
#include <string>

namespace standin {

// The full path of a program in the system folder ("C:\windows\system32\netsh.exe").
inline std::wstring systemTool(const std::wstring& fileName) {
  wchar_t folder[MAX_PATH] = {};
  const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
  return std::wstring(folder, length) + L"\\" + fileName;
}

// True when this process's WINEDLLOVERRIDES ("a,b=n;c=b") prefers the native
// file for the tool, as its children inherit it.
inline bool nativeToolPreferred(const std::wstring& tool) {
  std::wstring overrides(GetEnvironmentVariableW(L"WINEDLLOVERRIDES", nullptr, 0), L'\0');
  overrides.resize(
      GetEnvironmentVariableW(L"WINEDLLOVERRIDES", overrides.data(), static_cast<DWORD>(overrides.size())));
  bool preferred = false;  // a later entry wins
  size_t start = 0;
  while (start <= overrides.size()) {
    size_t end = overrides.find(L';', start);
    if (end == std::wstring::npos) end = overrides.size();
    const std::wstring entry = overrides.substr(start, end - start);
    const size_t equals = entry.find(L'=');
    if (equals != std::wstring::npos &&
        (L"," + entry.substr(0, equals) + L",").find(L"," + tool + L",") != std::wstring::npos)
      preferred = entry.substr(equals + 1) == L"n";
    start = end + 1;
  }
  return preferred;
}

// Empty when the programs this test starts run the recorder (recorderPath)
// for the tool; else what is missing, for the test's failure message.
inline std::string recorderMissingFor(const std::wstring& tool, const std::wstring& recorderPath) {
  const auto content = [](const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  const std::string name(tool.begin(), tool.end());
  const std::string recorder = content(recorderPath);
  if (recorder.empty() || content(systemTool(tool)) != recorder)
    return "the system folder holds no recorder as " + name + " (tools/wine-harness start copies it)";
  if (!nativeToolPreferred(tool))
    return "Wine does not prefer the recorder as " + name + " (kestro_record_system_tools for this test)";
  return {};
}

}  // namespace standin
