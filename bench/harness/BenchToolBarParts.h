#pragma once
// What the tool-bar paint benches fill their buttons with: a caption and a
// 16 x 16 icon bitmap per button number.
#include <windows.h>

#include <cstdint>
#include <string>

namespace benchparts {

inline std::wstring Caption(int i) {
  static const wchar_t* const kWords[] = {L"New", L"Open", L"Save", L"Cut", L"Copy", L"Paste", L"Undo", L"Redo"};
  return std::wstring(kWords[i % 8]) + L" " + std::to_wstring(i);
}

// A 16 x 16 opaque bitmap of one colour per button.
inline HBITMAP IconBitmap(int i) {
  BITMAPINFO bmi{};
  bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
  bmi.bmiHeader.biWidth = 16;
  bmi.bmiHeader.biHeight = -16;
  bmi.bmiHeader.biPlanes = 1;
  bmi.bmiHeader.biBitCount = 32;
  uint32_t* pBits = nullptr;
  HBITMAP hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, reinterpret_cast<void**>(&pBits), nullptr, 0);
  if (!hBitmap) return nullptr;
  for (int p = 0; p < 256; ++p) pBits[p] = 0xFF000000u | static_cast<uint32_t>(i * 0x050301 + (p % 16) * 0x0F);
  return hBitmap;
}

}  // namespace benchparts
