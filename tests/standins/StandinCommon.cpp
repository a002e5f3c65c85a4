#include "tests/standins/StandinCommon.h"

#include <windows.h>

#include <cwctype>
#include <fstream>
#include <vector>

namespace standin {
namespace {

std::wstring modulePath() {
  std::vector<wchar_t> buffer(32768);
  DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
  return std::wstring(buffer.data(), n);
}

std::wstring baseName() {
  std::wstring path = modulePath();
  size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of(L'.');
  // Only the last extension goes: "tool.v2.exe" becomes "tool.v2".
  if (dot != std::wstring::npos) name.resize(dot);
  return name;
}

std::wstring environment(const std::wstring& name) {
  // With no buffer the call returns the size including the terminator, and the second call returns
  // the length without it: for "7", n is 2, then 1. An empty variable ends up as an empty string,
  // just like an unset one.
  DWORD n = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (n == 0) return {};
  std::wstring value(n, L'\0');
  n = GetEnvironmentVariableW(name.c_str(), value.data(), n);
  value.resize(n);
  return value;
}

std::string toUtf8(const std::wstring& text) {
  if (text.empty()) return {};
  int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
  std::string out(n, '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n, nullptr, nullptr);
  return out;
}

std::wstring fromUtf8(const std::string& text) {
  if (text.empty()) return {};
  int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring out(n, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
  return out;
}

std::wstring sideFileSetting(const std::wstring& key) {
  // If the file can't be opened, the loop below reads nothing and the setting counts as absent.
  std::ifstream in((programFolder() + L"\\" + baseName() + L".standin").c_str(), std::ios::binary);
  std::string line;
  std::wstring wanted = key;
  for (auto& c : wanted) c = static_cast<wchar_t>(std::towlower(c));
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    std::wstring wide = fromUtf8(line);
    size_t eq = wide.find(L'=');
    if (eq == std::wstring::npos) continue;
    std::wstring name = wide.substr(0, eq);
    for (auto& c : name) c = static_cast<wchar_t>(std::towlower(c));
    // The first matching line wins, and its value keeps any further equals signs: "LOG=a=b" gives
    // "a=b". Spaces around the first one are not trimmed.
    if (name == wanted) return wide.substr(eq + 1);
  }
  return {};
}

}  // namespace

std::wstring programName() {
  std::wstring name = baseName();
  for (auto& c : name) c = static_cast<wchar_t>(std::towupper(c));
  return name;
}

std::wstring programFolder() {
  std::wstring path = modulePath();
  size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

std::wstring setting(const std::wstring& key) {
  // For recorder.exe and the key EXIT this tries KESTRO_STANDIN_EXIT_RECORDER, then
  // KESTRO_STANDIN_EXIT, then the side file.
  std::wstring value = environment(L"KESTRO_STANDIN_" + key + L"_" + programName());
  if (value.empty()) value = environment(L"KESTRO_STANDIN_" + key);
  if (value.empty()) value = sideFileSetting(key);
  return value;
}

unsigned long settingNumber(const std::wstring& key, unsigned long fallback) {
  std::wstring text = setting(key);
  if (text.empty()) return fallback;
  wchar_t* end = nullptr;
  // Base 0 accepts prefixes: "0x10" is 16 and "010" is 8. Trailing text, as in "12ab", yields the
  // fallback.
  unsigned long value = std::wcstoul(text.c_str(), &end, 0);
  return (end && *end == L'\0') ? value : fallback;
}

void recordRun() {
  std::wstring log = setting(L"LOG");
  if (log.empty()) log = programFolder() + L"\\" + baseName() + L".log";

  std::wstring record = L"run\nprogram=" + modulePath();
  record += L"\ncmdline=";
  record += GetCommandLineW();
  record += L"\ncwd=";
  std::vector<wchar_t> folder(32768);
  DWORD n = GetCurrentDirectoryW(static_cast<DWORD>(folder.size()), folder.data());
  record.append(folder.data(), n);
  record += L"\n";
  // The show command the starter asked for, -1 when it asked for none.
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  GetStartupInfoW(&startup);
  record += L"show=" +
            std::to_wstring((startup.dwFlags & STARTF_USESHOWWINDOW) ? static_cast<int>(startup.wShowWindow) : -1) +
            L"\n";
  if (wchar_t* block = GetEnvironmentStringsW()) {
    // The block is a run of terminated strings closed by an empty one, so each step skips a string
    // and its terminator.
    for (const wchar_t* p = block; *p; p += wcslen(p) + 1) {
      record += L"env=";
      record += p;
      record += L"\n";
    }
    FreeEnvironmentStringsW(block);
  }
  record += L"end\n";
  std::string bytes = toUtf8(record);

  // Several copies may run at once (a test that starts the tool twice in a
  // row, or services): open exclusively and retry for a while.
  for (int attempt = 0; attempt < 200; ++attempt) {
    // Sharing mode 0 makes this open fail while another copy holds the log. After 200 tries 10 ms
    // apart, about two seconds, the run goes unrecorded.
    HANDLE file = CreateFileW(log.c_str(), FILE_APPEND_DATA, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      DWORD written = 0;
      WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
      CloseHandle(file);
      return;
    }
    Sleep(10);
  }
}

}  // namespace standin
