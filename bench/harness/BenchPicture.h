#pragma once
// A 32-bit top-down memory picture for a bench to draw into; the bitmap is
// selected into its DC for the picture's lifetime.
#include <windows.h>

#include "platform/platform.h"

struct Picture {
  Picture(int w, int h) {
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
    bmi.bmiHeader.biWidth = w;
    bmi.bmiHeader.biHeight = -h;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    dc.CreateCompatibleDC(nullptr);
    void* pBits = nullptr;
    hBitmap = ::CreateDIBSection(dc.m_hDC, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    hOld = ::SelectObject(dc.m_hDC, hBitmap);
  }
  ~Picture() {
    ::SelectObject(dc.m_hDC, hOld);
    ::DeleteObject(hBitmap);
  }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;
  CDC dc;
  HBITMAP hBitmap = nullptr;
  HGDIOBJ hOld = nullptr;
};
