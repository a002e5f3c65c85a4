#pragma once
// The probe library the test build puts beside the test programs.

#include <windows.h>

#include <string>

inline std::wstring SkinProbePath(LPCWSTR lpszFile = L"KTPSkinProbe.dll") {
  wchar_t path[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path);
  folder.resize(folder.find_last_of(L'\\') + 1);
  return folder + lpszFile;
}

struct SkinProbe {
  using ButtonFaceFn = DWORD(WINAPI*)();
  using SlotFn = void**(WINAPI*)();

  explicit SkinProbe(HMODULE h) : hModule(h) {
    if (!h) return;
    buttonFace = reinterpret_cast<ButtonFaceFn>(::GetProcAddress(h, "ProbeButtonFace"));
    slot = reinterpret_cast<SlotFn>(::GetProcAddress(h, "ProbeGetSysColorSlot"));
  }
  // The value in the probe's GetSysColor import slot now.
  void* SlotValue() const { return *slot(); }

  HMODULE hModule;
  ButtonFaceFn buttonFace = nullptr;
  SlotFn slot = nullptr;
};
